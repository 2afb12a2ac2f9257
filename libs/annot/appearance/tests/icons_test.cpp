#include "annot/appearance/icons.h"

#include <gtest/gtest.h>

namespace kv::annot {
namespace {

TEST(NoteIcon, BubbleOnlyForTheExactNameComment) {
    const std::string bubble = note_icon_content("Comment", {0, 0, 1});
    EXPECT_TRUE(bubble.starts_with("0 0 1 rg\n0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n3 18.5 m"));
    for (const char* name :
         {"comment", "Note", "Help", "Key", "Insert", "Paragraph", "NewParagraph"}) {
        EXPECT_EQ(note_icon_content(name, {1, 1, 1}),
                  "1 1 1 rg\n0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n"
                  "3 19 m 13 19 l 17 15 l 17 1 l 3 1 l h B\n13 19 m 13 15 l 17 15 l S\n"
                  "5.5 12 m 14.5 12 l 5.5 9 m 14.5 9 l 5.5 6 m 11.5 6 l S\n")
            << name;
    }
}

TEST(AttachmentIcon, ChoosesTheDrawingByExactName) {
    const Rgb blue{0, 0.47, 0.84};
    const std::string pin = attachment_icon_content("PushPin", blue);
    EXPECT_TRUE(
        pin.starts_with("0 0.47 0.84 rg\n0 0.47 0.84 RG\n1.2 w 1 j 1 J\n10 2 m 10 9 l S\n"));
    EXPECT_EQ(attachment_icon_content("graph", blue), pin);
    EXPECT_NE(attachment_icon_content("Graph", blue).find("5 3 3 6 re"), std::string::npos);
    EXPECT_NE(attachment_icon_content("Paperclip", blue).find("8 4 m 8 15 l"), std::string::npos);
    EXPECT_NE(attachment_icon_content("Tag", blue).find("3 10 m 8 15 l"), std::string::npos);
}

}  // namespace
}  // namespace kv::annot
