// The resource names content looks up, read from its text: what an
// appearance or a form is given of the resources around it.
#include "foundation/pdf/content_names.h"

#include <gtest/gtest.h>

using pdf_detail::resource_name;

TEST(content_names, each_operator_names_its_category_and_nothing_else_counts) {
    using names = std::set<resource_name>;
    const std::string image_data("\xff/Fake Do\nEI\n", 13);
    struct {
        const char* what;
        std::string content;
        names expected;
        bool readable;
    } cases[] = {
        {"text, a form, a graphics state",
         "q /GS1 gs BT /F1 12 Tf (x) Tj ET /Im0 Do Q",
         {{"/ExtGState", "/GS1"}, {"/Font", "/F1"}, {"/XObject", "/Im0"}},
         true},
        {"colour: named spaces, a pattern, a shading; device spaces are no resources",
         "/CS0 cs /DeviceRGB CS /Pattern cs /P1 scn 0.5 SCN /Sh1 sh",
         {{"/ColorSpace", "/CS0"}, {"/Pattern", "/P1"}, {"/Shading", "/Sh1"}},
         true},
        {"marked content names properties only after its tag",
         "/OC /MC0 BDC EMC /Span << /MCID 1 >> BDC EMC /Tag BMC EMC /Lone DP",
         {{"/Properties", "/MC0"}},
         true},
        {"an inline image: its named space counts, its data does not",
         "BI /W 9 /H 1 /CS /Sep1 /BPC 8 ID " + image_data +
             "BI /W 1 /H 1 /CS /RGB /BPC 8 ID \xff\nEI /Im1 Do",
         {{"/ColorSpace", "/Sep1"}, {"/XObject", "/Im1"}},
         true},
        {"names inside strings and operands in the wrong place",
         "(/Fake Do) Tj <2F46> Tj 12 /F9 Tf /F1 /F2 Do",
         {{"/XObject", "/F2"}},
         true},
        {"a stray token is skipped, as readers skip it",
         "/F1 12 Tf ) /F2 10 Tf /Im0 > Do /Im1 Do",
         {{"/Font", "/F1"}, {"/Font", "/F2"}, {"/XObject", "/Im1"}},
         true},
        {"a bad token that may hide a name: what was found before still counts",
         "/F1 12 Tf <2F4 /F2 10 Tf",
         {{"/Font", "/F1"}},
         false},
        {"an inline image without its end",
         "/Im0 Do BI /W 1 /H 1 ID \xff\xff",
         {{"/XObject", "/Im0"}},
         false},
        {"nothing", "", {}, true},
    };
    for (const auto& c : cases) {
        names found;
        EXPECT_EQ(pdf_detail::resource_names_in(c.content, found), c.readable) << c.what;
        EXPECT_EQ(found, c.expected) << c.what;
    }
}
