#pragma once
// One tab's view of a document. Placeholder until the document view lands.

#include "desktop-ui/app/doc_id.h"

namespace desktop_ui {

struct DocView {
    DocId doc = 0;
};

}  // namespace desktop_ui
