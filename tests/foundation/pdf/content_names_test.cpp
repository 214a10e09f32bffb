// The resource names content looks up, read from its text: what an
// appearance or a form is given of the resources around it.
#include "foundation/pdf/content_names.h"
#include "support/hostile_pdfs.h"

#include <gtest/gtest.h>

using pdf_detail::resource_name;

TEST(content_names, each_operator_names_its_category_and_nothing_else_counts) {
    using names = std::set<resource_name>;
    // The length is given explicitly. A 0xff byte followed by /Fake Do is nine bytes, exactly the
    // 9 × 1 samples of 8-bit gray that the first image declares, so a reader that skips by length
    // never sees the /Fake Do inside, and the EI on the next line is that image's real end.
    const std::string image_data("\xff/Fake Do\nEI\n", 13);
    // readable is what resource_names_in returns. expected holds the names it leaves in found
    // either way, so a false result must still keep the names read before reading stopped.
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
        {"an inline image: its data does not count",
         "BI /W 9 /H 1 /CS /G /BPC 8 ID " + image_data +
             "BI /W 1 /H 1 /CS /RGB /BPC 8 ID \xff\xff\xff\nEI /Im1 Do",
         {{"/XObject", "/Im1"}},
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
        // Each case gets a fresh set, so names found in one case cannot satisfy another.
        names found;
        // Both checks are EXPECTs, so an unreadable case still has its found names compared.
        EXPECT_EQ(pdf_detail::resource_names_in(c.content, found), c.readable) << c.what;
        EXPECT_EQ(found, c.expected) << c.what;
    }
}

// An inline image ends where readers end it: after the length of its data
// when unfiltered, where its first filter's data ends when that ends
// itself. Where that cannot be known the content cannot be read, whatever
// "EI" follows; a length claimed past the data is no end either.
TEST(content_names, an_inline_image_ends_where_readers_end_it) {
    using names = std::set<resource_name>;
    // This is a 1 × 1 image with one 8-bit gray sample: one data byte, 0x80, then EI. Appended
    // after a case, it puts a further EI past the stray tokens, so a scan that ended the first
    // image at a later EI would swallow /Im0 Do.
    const std::string gray = "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI ";
    const names im0{{"/XObject", "/Im0"}};
    // Worked lengths: the mask has 3 one-bit samples per row, padded to one byte, over 2 rows,
    // giving 2 bytes. In the run-length case, 0x01 copies the next two bytes, EI, literally and
    // 0x80 ends the data, so that EI is not the end. The length past the data asks for 100000 ×
    // 100000 × 4 × 2 bytes.
    const struct {
        const char* what;
        std::string content;
        names expected;
        bool readable;
    } cases[] = {
        {"a stray ')' after it, an EI further on", gray + ") /Im0 Do " + gray, im0, true},
        {"an unknown operator after it", gray + "x1 /Im0 Do " + gray, im0, true},
        {"a mask's rows padded to bytes", "BI /W 3 /H 2 /IM true ID \x01\x02 EI ) /Im0 Do " + gray, im0,
         true},
        {"ASCIIHex", "BI /W 1 /H 1 /CS /G /BPC 8 /F /AHx ID 8 0> EI ) /Im0 Do " + gray, im0, true},
        {"ASCII85 under a filter array",
         "BI /W 1 /H 1 /CS /G /BPC 8 /F [/A85 /Fl] ID !!~> EI ) /Im0 Do " + gray, im0, true},
        {"run length",
         std::string("BI /W 2 /H 1 /CS /G /BPC 8 /F /RL ID \x01"
                     "EI\x80 EI ) /Im0 Do ") +
             gray,
         im0, true},
        {"flate",
         "BI /W 1 /H 1 /CS /G /BPC 8 /F /Fl ID " + test_support::deflate("EI") + " EI ) /Im0 Do " + gray, im0,
         true},
        {"a filter without an end of its own",
         "/Im0 Do BI /W 1 /H 1 /CS /G /BPC 8 /F /DCT ID \xff\xd8 EI /Im1 Do", im0, false},
        {"a space of the resources', unfiltered",
         "/Im0 Do BI /W 1 /H 1 /CS /Sep1 /BPC 8 ID \x80 EI /Im1 Do",
         {{"/XObject", "/Im0"}, {"/ColorSpace", "/Sep1"}},
         false},
        {"a length past the data", "/Im0 Do BI /W 100000 /H 100000 /CS /CMYK /BPC 16 ID \x80 EI /Im1 Do", im0,
         false},
        {"something else where EI should be", "/Im0 Do BI /W 1 /H 1 /CS /G /BPC 8 ID \x80\x80 EI /Im1 Do",
         im0, false},
    };
    for (const auto& c : cases) {
        names found;
        EXPECT_EQ(pdf_detail::resource_names_in(c.content, found), c.readable) << c.what;
        EXPECT_EQ(found, c.expected) << c.what;
    }
}
