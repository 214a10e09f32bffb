#ifndef POINTERHOLDER_TRANSITION
#define POINTERHOLDER_TRANSITION 4 // qpdf without the old PointerHolder API
#endif
// What pages share beside their whole content is written once: a part of
// their /Contents arrays, drawn as a form of its own where that cannot change
// what the rest of the page draws, and the resources of pages with
// annotations that print.
#include "foundation/pdf/content_balance.h"
#include "foundation/pdf/part_drawing.h"
#include "foundation/pdf/pdf_document.h"
#include "support/hostile_pdfs.h"
#include "support/pdf_fixtures.h"
#include "support/pdf_inspect.h"
#include "support/shared_input_pdfs.h"
#include "support/shared_parts_pdfs.h"
#include "support/viewer_render.h"

#include <qpdf/QPDF.hh>

#include <gtest/gtest.h>

#include <optional>

using namespace test_support;

namespace {

std::string raw_data(QPDFObjectHandle stream) {
    auto data = stream.getRawStreamData();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// Streams of `path` whose data, as stored, is `stored`.
int streams_stored_as(const std::string& path, const std::string& stored) {
    QPDF q;
    q.processFile(path.c_str());
    int found = 0;
    for (QPDFObjectHandle& o : q.getAllObjects())
        if (o.isStream() && raw_data(o) == stored) ++found;
    return found;
}

// The data of the first page's /Contents part listed `index`th, as stored.
std::string stored_part(const std::string& path, int index) {
    QPDF q;
    q.processFile(path.c_str());
    QPDFObjectHandle first = q.getAllPages()[0];
    return raw_data(first.getKey("/Contents").getArrayItem(index));
}

// Each page of `in` as every installed viewer shows it, and its sheet of `out`.
void expect_drawn_alike(const std::string& in, const std::string& out, std::initializer_list<int> pages) {
    for (viewer v : installed_viewers()) {
        SCOPED_TRACE(viewer_name(v));
        for (int p : pages)
            EXPECT_EQ(differing_pixels(render_with(v, in, p, 36), render_with(v, out, p, 36), 8), 0)
                << "page " << p;
    }
}

} // namespace

// A part that three pages list is drawn as one form, its stream as stored,
// wherever that draws what joining draws: under the matrix and ExtGStates in
// force too, its box the page's in that matrix. Where drawing it apart could
// change what comes after it, what comes before it leaves open what a form
// cannot be drawn in, or a form would draw otherwise in the state there, it
// is joined. Every sheet shows what its page shows in every viewer.
TEST(pdf_shared_parts, a_part_pages_share_is_drawn_apart_only_where_joining_draws_the_same) {
    const std::string blue_square = "q 0 0 1 rg 100 100 50 50 re f Q";
    const std::string footer = "q 0 0 1 rg 20 20 160 40 re f Q";
    // A band above the page, drawn on it by the matrix the page sets first.
    const std::string low_band = "q 0 0 1 rg 20 250 160 100 re f Q";
    // A band filled with the page's tiling, whose cells lie in the space of
    // the content that paints it.
    const std::string tiled_band = "q /Pattern cs /P0 scn 20 20 160 60 re f Q";
    const struct {
        const char* what;
        std::string shared;
        std::vector<std::string> own;
        const char* order;
        int stored; // copies of the shared stream as stored: 0 where it is joined
        bool own_resources_on_last = false, stamped = false, callers = false;
    } cases[] = {
        {"own, then shared", blue_square, {"1 0 0 rg 0 0 50 50 re f"}, "0S", 1},
        {"shared, then own", blue_square, {"1 0 0 rg 0 0 50 50 re f"}, "S0", 1},
        {"the state goes on past it", blue_square, {"0 1 0 rg", "0 150 40 40 re f"}, "0S1", 1},
        {"listed twice", "q 0 0 1 rg 100 100 30 30 re f Q", {"1 0 0 1 -60 -60 cm"}, "S0S", 1},
        {"text and marked content it closes",
         "q BT /F1 24 Tf 10 20 Td (Footer) Tj ET Q /OC /L1 BDC 0 0 200 200 re f EMC /Span BMC EMC",
         {"1 0 0 rg 150 150 40 40 re f"},
         "0S",
         1},
        // One copy, without resources: each page's form gives it the page's /Mark.
        {"pages whose resources differ", "q /Mark Do Q", {"0 0 1 rg 150 0 40 40 re f"}, "0S", 1, true},
        {"pages with a stamp", "q /Mark Do Q", {"1 0 0 1 20 0 cm 0 1 0 rg"}, "S0", 1, false, true},
        // Drawn apart: the state set before it is the state it draws in, as
        // joined, in every reader; only the matrix must be the page's own.
        {"own content turned in q ... Q",
         footer,
         {"q 0.5 0 0 -0.5 0 200 cm 1 0 0 rg 20 20 100 100 re f Q"},
         "0S",
         1},
        {"a q left open, a matrix only inside one closed",
         footer,
         {"q q 0.5 0 0 0.5 0 0 cm Q", "Q"},
         "0S1",
         1},
        {"a clip", footer, {"0 0 100 100 re W n 0 1 0 rg 0 0 200 200 re f"}, "0S", 1},
        {"a clip in a q left open", footer, {"q 0 0 100 100 re W n", "Q"}, "0S1", 1},
        {"a colour", "100 100 50 50 re f", {"0 1 0 rg"}, "0S", 1},
        {"a line width and dash", "20 20 m 180 180 l S", {"12 w [10 5] 0 d 1 0 0 RG"}, "0S", 1},
        {"a font and spacing", "BT 10 20 Td (Foot) Tj ET", {"/F1 30 Tf 6 Tc 1 Tr"}, "0S", 1},
        {"a font set in a closed text object", "BT 10 20 Td (Foot) Tj ET", {"BT /F1 30 Tf ET"}, "0S", 1},
        {"a layer that is off left open", footer, {"/OC /L1 BDC 1 0 0 rg 0 0 50 50 re f", "EMC"}, "0S1", 1},
        {"marked content left open", footer, {"/Span BMC", "EMC"}, "0S1", 1},
        {"a compatibility section left open", footer, {"BX", "EX"}, "0S1", 1},
        // Joined: what it leaves changed or open reaches what follows.
        {"leaves the fill colour", "0 0 1 rg 10 10 30 30 re f", {"60 60 50 50 re f"}, "S0", 0},
        {"leaves the matrix", "1 0 0 1 50 50 cm 0 0 20 20 re f", {"0 0 40 40 re f"}, "S0", 0},
        {"leaves the font", "BT /F1 24 Tf 10 150 Td (S) Tj ET", {"BT 10 100 Td (own) Tj ET"}, "S0", 0},
        {"leaves a clip", "0 0 100 100 re W n", {"1 0 0 rg 0 0 200 200 re f"}, "S0", 0},
        {"leaves q open", "q 0 0 1 rg", {"10 10 50 50 re f Q"}, "S0", 0},
        {"closes a q it did not open", "Q 10 10 20 20 re f", {"q 0 0 1 rg", "50 50 50 50 re f"}, "0S1", 0},
        {"leaves a text object open", "BT 10 10 Td", {"BT /F1 24 Tf ET", "(Hi) Tj ET"}, "0S1", 0},
        {"leaves marked content open", "/OC /L1 BDC", {"0 0 100 100 re f EMC"}, "S0", 0},
        {"ends with operands", "q 0 0 1 rg 10 10 50 50 re f Q 1 0 0", {"rg 100 100 50 50 re f"}, "S0", 0},
        {"ends inside an array", "q BT /F1 24 Tf 10 10 Td [(a) 10", {"(b)] TJ ET Q"}, "S0", 0},
        {"holds an inline image",
         "q 40 0 0 40 10 10 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x7f\x20 EI Q",
         {"1 0 0 rg 150 150 40 40 re f"},
         "0S",
         0},
        // Drawn apart under the matrix in force: its form's box is the page's
        // box in that matrix, so nothing the page shows is clipped.
        {"a matrix turned and scaled, closed after", low_band, {"q 0.5 0 0 -0.5 0 200 cm", "Q"}, "0S1", 1},
        {"a matrix scaled", low_band, {"0.5 0 0 0.5 0 0 cm"}, "0S", 1},
        {"a matrix moved", low_band, {"1 0 0 1 0 -200 cm"}, "0S", 1},
        {"a matrix turned a quarter", low_band, {"0 1 -1 0 400 0 cm"}, "0S", 1},
        {"a matrix turned 30 degrees", low_band, {"0.866 0.5 -0.5 0.866 120 -180 cm"}, "0S", 1},
        {"a matrix skewed", low_band, {"1 0.4 -0.6 1 150 -220 cm"}, "0S", 1},
        {"a matrix mirrored", footer, {"-1 0 0 1 200 0 cm"}, "0S", 1},
        {"a q left open, then a matrix", low_band, {"q 1 0 0 1 0 -200 cm", "Q"}, "0S1", 1},
        {"matrices nested, the inner closed",
         low_band,
         {"q 0.5 0 0 0.5 0 0 cm q 1 0 0 1 300 300 cm 0 1 0 rg 0 0 50 50 re f Q", "Q"},
         "0S1",
         1},
        {"a matrix that is itself a shared part", low_band, {"q 0.5 0 0 0.5 0 0 cm", "Q"}, "aS1", 1},
        {"a matrix after a q ... Q", low_band, {"q 0 1 0 rg Q 1 0 0 1 0 -200 cm"}, "0S", 1},
        {"a matrix moved a little, and a colour",
         "100 100 50 50 re f",
         {"0 1 0 rg 1 0 0 1 10 10 cm"},
         "0S",
         1},
        {"a matrix, and one inside the part",
         "q 1 0 0 1 0 -100 cm 0 0 1 rg 20 300 160 40 re f Q",
         {"0.5 0 0 0.5 0 0 cm"},
         "0S",
         1},
        {"an identity matrix, a pattern in the part", tiled_band, {"1 0 0 1 0 0 cm"}, "0S", 1},
        {"a text matrix, in BT ... ET", footer, {"BT 2 0 0 2 50 50 Tm /F1 12 Tf (T) Tj ET"}, "0S", 1},
        // Joined: a matrix a form would draw otherwise under, or one that
        // cannot be inverted or read as every reader reads it.
        {"a matrix, and a pattern the part paints", tiled_band, {"1 0 0 1 3 3 cm"}, "0S", 0},
        {"a pattern colour, then a matrix",
         "20 20 160 60 re f",
         {"/Pattern cs /P0 scn 2 0 0 2 0 0 cm"},
         "0S",
         0},
        {"a matrix that flattens everything", footer, {"0 0 0 0 0 0 cm"}, "0S", 0},
        {"a matrix glued to its last number", low_band, {"0.5 0 0 0.5 0 0cm 0 1 0 rg"}, "0S", 0},
        {"a number glued to an operator after a matrix", low_band, {"1 0 0 1 0 -200 cm 0 1 0rg"}, "0S", 0},
        // Drawn apart under an ExtGState whose entries draw a form as they
        // draw the same content joined; joined under a soft mask (Ghostscript
        // draws a form otherwise there), and where the page lacks the name.
        {"a soft mask", footer, {"/SM gs"}, "0S", 0},
        {"a soft mask in a q left open", footer, {"q /SM gs", "Q"}, "0S1", 0},
        {"an ExtGState the page does not have", footer, {"/Nothing gs"}, "0S", 0},
        {"an alpha", footer, {"/G0 gs"}, "0S", 1},
        {"an alpha in a q left open", footer, {"q /G0 gs", "Q"}, "0S1", 1},
        {"an alpha, its name escaped", footer, {"/G#30 gs"}, "0S", 1},
        {"a blend mode",
         "q 0 0 1 rg 20 20 160 40 re f 1 0 0 rg 100 0 60 200 re f Q",
         {"1 1 0 rg 0 0 200 200 re f /BM gs"},
         "0S",
         1},
        {"no soft mask, and an alpha", footer, {"/SM gs /SN gs"}, "0S", 1},
        {"a transfer function", footer, {"/TR gs"}, "0S", 1},
        {"a font", "BT 10 20 Td (Foot) Tj ET", {"/FT gs"}, "0S", 1},
        {"an alpha and a matrix", low_band, {"/G0 gs 0.5 0 0 0.5 0 0 cm"}, "0S", 1},
        // A name given to a part never captures a call the content makes
        // to a name the page does not have.
        {"own content calls the part's name first", footer, {"q 1 0 0 1 0 100 cm /Part1 Do Q"}, "0S", 1},
        {"own content calls the part's name after it",
         footer,
         {"q 1 0 0 1 0 100 cm /Part1 Do /Part1_ Do /P#61rt1__ Do Q"},
         "S0",
         1},
        {"the part calls its own name",
         "q 0 0 1 rg 20 20 160 40 re f Q q 1 0 0 1 0 100 cm /Part1 Do Q",
         {"1 0 0 rg 150 150 40 40 re f"},
         "0S",
         1},
        // Nor one that content drawing with the page's resources makes.
        {"a form without resources the page draws calls the part's name",
         footer,
         {"/Calls Do"},
         "0S",
         1,
         false,
         false,
         true},
        {"a Type 3 glyph without resources calls the part's name",
         footer,
         {"BT /T3 1 Tf 0 0 Td (a) Tj ET"},
         "0S",
         1,
         false,
         false,
         true},
        {"a soft mask's group without resources calls the part's name",
         footer,
         {"q /SC gs 1 0 0 rg 0 0 200 200 re f Q"},
         "S0",
         1,
         false,
         false,
         true},
        // Joined where it shows text in a render mode that clips, set
        // before it: the clip reaches what follows it.
        {"shows text where the render mode clips",
         "BT 10 100 Td (Clip) Tj ET",
         {"/F1 60 Tf 7 Tr", "0 0 1 rg 0 0 200 200 re f"},
         "0S1",
         0},
        {"shows text where the render mode fills",
         "BT 10 100 Td (Clip) Tj ET",
         {"/F1 60 Tf 1 Tr", "0 0 1 rg 0 0 200 200 re f"},
         "0S1",
         1},
        // Drawn apart where nothing follows it on its page: what it leaves
        // changed or open ends with its form as it ends with the page.
        {"leaves the font, the last part",
         "BT /F1 24 Tf 10 150 Td (S) Tj ET",
         {"BT /F1 12 Tf 10 100 Td (own) Tj ET"},
         "0S",
         1},
        {"leaves q, a matrix and a clip open, the last part",
         "q 1 0 0 1 50 50 cm 0 0 100 100 re W n 0 0 1 rg 0 0 200 200 re f",
         {"q 0.5 0 0 0.5 0 0 cm 1 0 0 rg 0 0 200 200 re f"},
         "0S",
         1},
        // Still joined there: what it closes or leaves open reaches what
        // came before it, or the page's end.
        {"closes a q it did not open, the last part",
         "Q 0 0 1 rg 10 10 20 20 re f",
         {"q 0.5 0 0 0.5 0 0 cm 1 0 0 rg 0 0 200 200 re f"},
         "0S",
         0},
        {"leaves a layer that is off open, the last part",
         "/OC /L1 BDC 0 0 1 rg 0 0 100 100 re f",
         {"1 0 0 rg 150 150 40 40 re f"},
         "0S",
         0},
        // Joined: what comes before it leaves open what a form cannot be drawn in.
        {"after a text object left open", "(B) Tj", {"BT /F1 24 Tf 10 10 Td (A) Tj", "(C) Tj ET"}, "0S1", 0},
        {"after operands left waiting", "re f", {"0 0 1 rg 10 10 50 50"}, "0S", 0},
        {"after a path left open", blue_square, {"1 0 0 RG 10 10 m 190 190 l", "S"}, "0S1", 0},
    };
    temp_folder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
        write_file(in,
                   shared_part_pdf(c.shared, c.own, c.order, c.own_resources_on_last, c.stamped, c.callers));
        impose_each_page(in, out);
        const auto check = qpdf_check(out);
        ASSERT_TRUE(check.ok) << check.output;
        const int shared_at = static_cast<int>(std::string(c.order).find('S'));
        EXPECT_EQ(streams_stored_as(out, stored_part(in, shared_at)), c.stored);
        expect_drawn_alike(in, out, {1, 3});
    }
}

// A content stream drawn as a form (a part pages share, a whole content
// other pages show, a page's only stream) keeps of its dictionary only what
// reads its data: a form's readers act on what a content stream's ignore.
TEST(pdf_shared_parts, a_content_streams_dictionary_does_not_change_its_form) {
    temp_folder dir;
    for (const char* listed : {"part", "whole", "single"})
        for (const char* entries : {"/OC 3 0 R", "/OC << /Type /OCMD /OCGs [3 0 R] >>"}) {
            SCOPED_TRACE(std::string(listed) + ": " + entries);
            const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
            write_file(in, content_dictionary_pdf(entries, listed));
            impose_each_page(in, out);
            const auto check = qpdf_check(out);
            ASSERT_TRUE(check.ok) << check.output;
            expect_drawn_alike(in, out, {1});
        }
}

TEST(pdf_shared_parts, what_a_part_leaves_open_is_read_across_chunks) {
    const struct {
        const char* content;
        // ends_alike: it may end a page, drawn as a form (state changed and q left open end with it)
        bool self_contained, form_may_follow, ends_alike;
    } cases[] = {
        {"q 1 0 0 rg 0 0 10 10 re f Q", true, true, true},
        {"0 0 10 10 re f /Im1 Do % a comment", true, true, true},
        {"[(a) 10 (b\\) c)] TJ", true, true, true}, // outside a text object: no state changed
        {"/P << /MCID 3 >> BDC <414243> Tj EMC", true, true, true},
        {"1 w", false, true, true},
        {"q 1 w", false, true, true},
        {"0 0 10 10 re W n", false, true, true},
        // The matrix and ExtGStates in force are the caller's to judge.
        {"/G0 gs", false, true, true},
        {"q /G0 gs Q", true, true, true},
        {"1 0 0 1 5 5 cm", false, true, true},
        {"q 1 0 0 1 5 5 cm", false, true, true},
        {"q 1 0 0 1 5 5 cm Q", true, true, true},
        {"q q 1 0 0 1 5 5 cm Q", false, true, true},
        {"q 1 0 0 1 5 5 cm q Q", false, true, true},
        {"1 0 0 1 5 5 cm q Q", false, true, true},
        {"q 1 0 0 1 5 5 cm q 2 0 0 2 0 0 cm Q Q", true, true, true},
        {"q Q 2 0 0 2 0 0 cm", false, true, true},
        {"Q 2 0 0 2 0 0 cm", false, true, false},
        {"/OC /L1 BDC", false, true, false},
        {"BX", false, true, false},
        {"BT", false, false, false},
        {"0 0 m 5 5 l", false, false, false},
        {"1 2", false, false, false},
        {"(open", false, false, false},
        {"<< /A 1", false, false, false},
        {"Q", false, true, false},
        {"xyz", false, false, false}, // an operator readers may take for anything
        {"BI /W 1 /H 1 ID x EI", false, false, false},
        // A number glued to letters, or no number at all: readers split or
        // skip it, not all alike.
        {"q 2 0 0 2 0 0cm Q", false, false, false},
        {"0 1 0rg", false, false, false},
        {"1 2.3.4 0 rg", false, false, false},
        {"q - 1 w Q", false, false, false},
        {"q .5 -.5 +2 5. 0 0 cm Q", true, true, true},
    };
    for (const auto& c : cases) {
        // Fed a byte at a time, so that every token is cut between chunks.
        pdf_detail::content_balance bytewise;
        for (const char* p = c.content; *p; ++p) bytewise.feed(std::string_view(p, 1));
        bytewise.end_part();
        EXPECT_EQ(bytewise.self_contained(), c.self_contained) << c.content;
        EXPECT_EQ(bytewise.form_may_follow(), c.form_may_follow) << c.content;
        EXPECT_EQ(bytewise.ends_alike(), c.ends_alike) << c.content;
    }
}

// The state a form drawn where the content read so far ends would be drawn
// in: the matrix in force (none where it cannot be read), the ExtGStates set
// and not undone, whether a pattern was chosen as a colour, and how many
// underscores a name the copier gives must have to be none of the content's.
TEST(pdf_shared_parts, the_state_a_part_finds_is_read_across_chunks) {
    using matrix = pdf_detail::content_balance::matrix;
    const std::optional<matrix> unread;
    const struct {
        const char* content;
        std::optional<matrix> ctm;
        std::vector<std::string> states;
        bool pattern = false;
        std::size_t marks = 0;
        bool clip_mode = false, shows_text = false;
    } cases[] = {
        {"0 0 10 10 re f", matrix{}, {}},
        {"1 0 0 1 5 5 cm", matrix{1, 0, 0, 1, 5, 5}, {}},
        {"2 0 0 2 0 0 cm 1 0 0 1 5 5 cm", matrix{2, 0, 0, 2, 10, 10}, {}},
        {"0 1 -1 0 0 0 cm 1 0 0 1 5 0 cm", matrix{0, 1, -1, 0, 0, 5}, {}},
        {"q 2 0 0 2 0 0 cm Q", matrix{}, {}},
        {"q q 2 0 0 2 0 0 cm Q 3 0 0 3 0 0 cm", matrix{3, 0, 0, 3, 0, 0}, {}},
        {"q 2 0 0 2 0 0 cm q 1 0 0 1 1 1 cm", matrix{2, 0, 0, 2, 2, 2}, {}},
        {"q 2 0 0 2 0 0 cm q 1 0 0 1 1 1 cm Q", matrix{2, 0, 0, 2, 0, 0}, {}},
        {"Q 2 0 0 2 0 0 cm", matrix{2, 0, 0, 2, 0, 0}, {}},
        {"1 0 0 1 /x 5 cm", unread, {}},
        {"1 0 0 1 5 cm", unread, {}},
        {"q 1 0 0 (a) 5 5 cm Q", matrix{}, {}},
        {"q 1 0 0 1 0 0 cm /G0 gs q /G#31 gs Q /G2 gs", matrix{}, {"G0", "G2"}},
        {"/G0 gs q /G1 gs Q Q /G3 gs", matrix{}, {"G0", "G3"}},
        {"/G0 gs /G0 gs", matrix{}, {"G0"}},
        {"(G0) gs /A#4 gs", matrix{}, {""}},
        {"/Pattern cs /P0 scn", matrix{}, {}, true},
        {"q /P0 SCN Q", matrix{}, {}, true},
        {"q 0 0 1 rg 0 0 1 sc Q", matrix{}, {}},
        {"/Part1 Do", matrix{}, {}, false, 1},
        {"/Part12__ Do /Part3_ Do", matrix{}, {}, false, 3},
        {"/P#61rt1_ Do", matrix{}, {}, false, 2},
        {"/Part Do /Part1x Do /XPart1 Do /Part1_x Do", matrix{}, {}, false, 0},
        {"[(a) /Part7] TJ", matrix{}, {}, false, 1},
        // A render mode that clips, and text shown outside q ... Q, which
        // adds to the clip in such a mode.
        {"7 Tr", matrix{}, {}, false, 0, true},
        {"q 7 Tr Q", matrix{}, {}, false, 0, false},
        {"q 7 Tr q 0 Tr", matrix{}, {}, false, 0, false},
        {"q 2 Tr q 4 Tr Q", matrix{}, {}, false, 0, false},
        {"2.5 Tr", matrix{}, {}, false, 0, true},
        {"/x Tr", matrix{}, {}, false, 0, true},
        {"BT (a) Tj ET", matrix{}, {}, false, 0, false, true},
        {"BT [(a) 5 (b)] TJ ET 0 0 m", matrix{}, {}, false, 0, false, true},
        {"BT 1 2 (a) \" ET", matrix{}, {}, false, 0, false, true},
        {"BT 10 10 Td (a) ' ET", matrix{}, {}, false, 0, false, true},
        {"q BT (a) Tj ET Q BT 10 10 Td ET", matrix{}, {}, false, 0, false, false},
    };
    for (const auto& c : cases) {
        pdf_detail::content_balance bytewise;
        for (const char* p = c.content; *p; ++p) bytewise.feed(std::string_view(p, 1));
        bytewise.end_part();
        const matrix* ctm = bytewise.ctm();
        EXPECT_EQ(ctm != nullptr, c.ctm.has_value()) << c.content;
        if (ctm && c.ctm) {
            EXPECT_EQ(*ctm, *c.ctm) << c.content;
        }
        EXPECT_EQ(bytewise.states(), c.states) << c.content;
        EXPECT_EQ(bytewise.pattern_colour(), c.pattern) << c.content;
        EXPECT_EQ(bytewise.part_marks(), c.marks) << c.content;
        EXPECT_EQ(bytewise.text_clip_mode(), c.clip_mode) << c.content;
        EXPECT_EQ(bytewise.shows_text(), c.shows_text) << c.content;
    }
    // Names content draws with from resources, told apart the same way.
    const struct {
        const char* name;
        std::size_t marks;
    } names[] = {{"/Part1", 1},  {"/Part12__", 3}, {"/Part", 0},  {"/Part1x", 0},
                 {"/XPart1", 0}, {"/Part1_x", 0},  {"/Part_", 0}, {"/Part007_", 2}};
    for (const auto& n : names) EXPECT_EQ(pdf_detail::part_marks_of(n.name), n.marks) << n.name;
}

// A footer that every page lists after its own content: the output is about
// the input's size and the footer is written once, however many pages.
// Also where every page has resources of its own: the part, without
// resources, draws with each page's, and the many small objects written
// beside it while a page is joined must not disturb its compression.
TEST(pdf_shared_parts, a_shared_footer_is_written_once_whatever_the_pages) {
    temp_folder dir;
    for (bool own_resources : {false, true}) {
        SCOPED_TRACE(own_resources ? "pages with resources of their own" : "inherited resources");
        size_t out_sizes[2] = {};
        for (int n : {0, 1}) {
            const int pages = 100 << n;
            SCOPED_TRACE(pages);
            const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
            write_file(in, shared_footer_pdf(pages, 2000, own_resources));
            impose_each_page(in, out);
            const auto check = qpdf_check(out);
            ASSERT_TRUE(check.ok) << check.output;
            EXPECT_EQ(streams_stored_as(out, stored_part(in, 1)), 1);
            out_sizes[n] = read_file(out).size();
            EXPECT_LT(out_sizes[n], 2 * read_file(in).size());
            EXPECT_NE(page_text(out, pages).find("Page " + std::to_string(pages)), std::string::npos);
            if (n == 0) expect_drawn_alike(in, out, {1});
        }
        EXPECT_LE(out_sizes[1], 2 * out_sizes[0]);
    }
}

// Pages inheriting resources of 2,000 names, each with a stamp that prints:
// the resources are written once whether each page has its own appearance
// or all share one, and the stamps print as the input shows them, where the
// page's content leaves its state changed and an appearance without
// resources draws the page's /Mark.
TEST(pdf_shared_parts, pages_with_stamps_write_the_resources_they_inherit_once) {
    temp_folder dir;
    for (bool own_objects : {false, true})
        for (bool one_appearance : {false, true}) {
            SCOPED_TRACE(own_objects ? "each page's resources an object alike" : "inherited resources");
            SCOPED_TRACE(one_appearance ? "one appearance" : "an appearance a page");
            size_t out_sizes[2] = {};
            for (int n : {0, 1}) {
                const int pages = 100 << n;
                const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
                write_file(in, stamped_pages_pdf(pages, 2000, one_appearance, own_objects));
                impose_each_page(in, out);
                const auto check = qpdf_check(out);
                ASSERT_TRUE(check.ok) << check.output;
                EXPECT_EQ(reachable_dictionaries_with(out, "/F1999"), 1) << pages;
                // the shared appearance, without resources, copied once
                if (one_appearance) {
                    EXPECT_EQ(count_objects(out, "/Name", "/Common"), 1) << pages;
                }
                out_sizes[n] = read_file(out).size();
                EXPECT_LT(out_sizes[n], 2 * read_file(in).size()) << pages;
                if (n == 0) expect_drawn_alike(in, out, {1, 2});
            }
            EXPECT_LE(out_sizes[1], 2 * out_sizes[0]);
        }
}

// Pages that set a matrix or an alpha before a footer listed 50 times: the
// footer is drawn apart there too, written once, and the output stays about
// the input's size, however many pages.
TEST(pdf_shared_parts, a_footer_after_a_matrix_or_an_alpha_is_written_once_whatever_the_pages) {
    temp_folder dir;
    for (const char* before : {"1 0 0 1 5 5 cm", "/G0 gs", "q 0.5 0 0 0.5 10 10 cm /G0 gs"}) {
        SCOPED_TRACE(before);
        size_t out_sizes[2] = {};
        for (int n : {0, 1}) {
            const int pages = 50 << n;
            SCOPED_TRACE(pages);
            const std::string in = dir.file("in.pdf"), out = dir.file("out.pdf");
            write_file(in, shared_footer_pdf(pages, 2000, false, before, 50));
            impose_each_page(in, out);
            const auto check = qpdf_check(out);
            ASSERT_TRUE(check.ok) << check.output;
            EXPECT_EQ(streams_stored_as(out, stored_part(in, 1)), 1);
            out_sizes[n] = read_file(out).size();
            EXPECT_LT(out_sizes[n], 2 * read_file(in).size());
            if (n == 0) expect_drawn_alike(in, out, {1});
        }
        EXPECT_LE(out_sizes[1], 2 * out_sizes[0]);
    }
}
