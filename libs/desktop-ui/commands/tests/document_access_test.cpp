#include "desktop-ui/commands/document_access.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

// A state that keeps the records in the engine's session.
struct SessionState {
    struct Record {
        DocId id = 0;
    };
    kv::engine::DocumentSession session;
    std::vector<Record> documents;
};

TEST(DocumentAccess, FindsRecordsInTheSessionOrInTheDocumentEntries) {
    SessionState with_session;
    kv::engine::OpenDocument doc;
    doc.name = "a.pdf";
    detail::adopt_in(with_session, 7, std::move(doc));
    ASSERT_NE(detail::session_document_in(with_session, 7), nullptr);
    EXPECT_EQ(detail::session_document_in(with_session, 7)->name, "a.pdf");
    EXPECT_EQ(detail::session_document_in(with_session, 8), nullptr);
    detail::close_in(with_session, 7);
    EXPECT_TRUE(with_session.session.documents.empty());
    EXPECT_TRUE(with_session.documents.empty());

    AppState state;
    kv::engine::OpenDocument other;
    other.name = "b.pdf";
    adopt_session_document(state, 3, std::move(other));
    ASSERT_NE(session_document(state, 3), nullptr);
    EXPECT_EQ(session_document(state, 3)->id, 3u);
    EXPECT_EQ(all_session_documents(state).size(), 1u);
    close_session_document(state, 3);
    EXPECT_EQ(session_document(state, 3), nullptr);
}

}  // namespace
}  // namespace desktop_ui
