#include "foundation/module1.h"
#include "shell/help_window.h"
#include "shell/shell_globals.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row per help page: the name handed to show_help, the exact window title, and the text split
// into lines.
struct expected_help {
    const char* name;
    const char* title;
    // Order and count both matter: an empty string stands for a blank line between paragraphs, and
    // the window must have exactly as many lines as this vector.
    std::vector<std::string> lines;
};

// Every line as the window must show it, leading and trailing blanks included.
const expected_help expected[] = {
    {"help_ups",
     "MULTIPLE COPIES - Help",
     {
         "USES :",
         "",
         " 1.  Create Multiple copies for every page of a PDF file.",
         "",
         " 2.  Create imposition for multiple copies of a perfect bound book.",
         "",
         " 3.  Create multiple copies of a Veduda Ridned book.",
         "",
         "HOW TO",
         "",
         " 1.  Select or enter the required sheet and print sizes.",
         "      You may enter values in millimeters, centimeters or inches. You should",
         "      enter values in the selected units. If you wish to enter values in any other",
         "      measurement, enter the values followed by either mm,cm or in.",
         "",
         " 2.  Specify the dimensions and color for the Cut Marks. If you want fold marks,",
         "      specify the the number of horizontal and vertical folds.",
         "",
         " 3.  Specify the required number of columns and rows. You may leave them blank",
         "      to maximize the number of columns and rows.",
         "",
         " 4.  Specify the scaling value either in values or percentage",
         "",
         " 5.  Specify the Left and Top margins and the X and Y gutter values.",
         "",
         " 6.  Tick the \"Center Individual Page\" option to ensure equal margins.",
         "      For equal horizontal and vertical gutter Tick the Equal Margins option.",
         "",
         " 7. Tick the Duplex option if the pdf is to be printed in duplex. If you want to",
         "     change the orientation of the back side, tick the Flip Back Side box.",
         "",
         " 8. If you wish to have a mixed layout, tick the Mixed Layout box.",
         "",
         " 9.  Tick \"Auto Rotate\" option to rotate orientation of the page to maximize the",
         "      number of columns and rows. Untick the box to avoid rotation.",
         "",
         "10. Tick the \"Cut Marks\" option to place cut marks automatically.",
         "",
         "11.Drag and Drop one or more PDF files into the Impoes Pages button",
         "     or Click the button to browse and select PDF files.",
         "",
         "12.The output PDF file will be created with \"_ups\" suffixed to the input file name. ",
     }},
    {"help_centre_pin",
     "VEDUDA RID & SECTIONS- Help",
     {
         "USES :",
         "",
         " 1. Create imposition for a Saddle Stitched (Center Pinned) book.",
         "",
         " 2. Create imposition for a Section Sewed (Perfect Bound) book.",
         "",
         "NOTE :",
         "If pages of the PDF file vary in sizes, then a message will be displayed and the",
         "file will not be imposed. In such a case, please use the SCALE or RESIZE module",
         "to set the page size to either the maximum or minimum size and then proceed.",
         "",
         "HOW TO",
         "",
         " 1. Select the orientation of the book. Horizontal or Vertical.",
         "     In case of vertical orientation specify if the last page is to be rotated. ",
         "",
         " 2. Sepcify the number of pages per section for a Section Sewed book.",
         "     Leave Blank otherwise.",
         "",
         " 3. Specify the minimum pages per section for the odd section and where the",
         "     odd section should be placed.",
         "",
         " 4. Specify a Description text that will be printed in each imposed page.",
         "     You can also leave it blank.",
         "",
         " 5. Specify the bleed and how much extra space you need all round. In case",
         "     the input file has a bleed on the inside of the page, tick the Centre checkbox.",
         "",
         " 6. Specify Creep value to adjust for paper thickness if desired. Adjustments",
         "     are done by shifting the pages towards the spine. If adjustments are to be",
         "     done by scaling, tick the Scale box.",
         "",
         " 7. Specify the colors for the Cut Marks.",
         "",
         " 8.Drag and Drop one or more PDF files into the Impose Pages button",
         "    or Click the button to browse and select PDF files.",
         "",
         " 9.The output PDF file will be created with \"_imposed\" suffixed to the input file name. ",
     }},
    {"help_single",
     "SINGLE COPY - Help",
     {
         "USES :",
         "",
         " 1. Print a single copy of all or selected pages in a PDF file.",
         "     Repeat pages to fill up a sheet if necessary ",
         "",
         " 2. Print a single copy of a Perfect Bound book or a Veduda Ridned book.",
         "",
         "     In order to print a single copy of a Veduda Ridned (Saddle Stitched) book,",
         "     use the \"IMPOSE\" module to first impose the pages for a Saddle Stitched",
         "     book and then use the imposed file in this \"Single Copy\" module.",
         "",
         "     In order to print a single copy of a Section Sewed (Perfect Bound) book,",
         "     use the \"IMPOSE\" module to first impose the pages for a Section Sewed",
         "     book and then use the imposed file in this \"Single Copy\" module.",
         "",
         "HOW TO",
         "",
         " 1.  Select or enter the required sheet and print sizes.",
         "      You may enter values in millimeters, centimeters or inches. You should",
         "      enter values in the selected units. If you wish to enter values in any other",
         "      measurement, enter the values followed by either mm,cm or in.",
         "",
         " 2.  Enter the dimensions and color for the Cut Marks. If you want fold marks,",
         "      specify the number of horizontal or vertical folds.",
         "",
         " 3.  Tick \"Repeat Pages\" option if required",
         "",
         " 4. Untick Cut & Stack box if not required",
         "",
         " 5.  Specify the required number of columns and rows. You may leave them",
         "      blank to maximize the number of columns and rows.",
         "",
         " 6. Specify the scaling factor in either value or percentage if desired. ",
         "",
         " 7.  Specify the Left and Top margins and the X and Y gutter values.",
         "",
         " 8.  Tick the \"Center Individual Page\" option to ensure equal margins.",
         "      For equal horizontal and vertical gutters Tick the Equal Margins option.",
         "",
         " 9. Select \"Duplex\" option if needed. For Duplex, if you want to change the",
         "     orientation of the back side, tick the Flip Back Side box.",
         "",
         "10. Tick \"Auto Rotate\" option to rotate orientation of the page to maximize the",
         "       number of columns and rows. Untick the box to avoid rotation.",
         "",
         "11.  Tick the \"Cut Marks\" option to place cut marks automatically. ",
         "",
         "12. Drag and Drop one or more PDF files into the Impose Single Copy button",
         "      or Click the button to browse and select PDF files.",
         "",
         "13. The output PDF file will be created with \"_single\" suffixed to the input file name.",
     }},
    {"help_pdf_info",
     "HELP PDF INFO - Help",
     {
         "USES :",
         "",
         " 1. Get information about the PDF file like number of pages and page sizes.",
         "",
         " 2. Convert a PDF file with Xref Stream objects into one with Xref tables.",
         "",
         "HOW TO",
         "",
         " 1. Drag and Drop the PDF file into the “Add Text to PDF” box or select the PDF file.",
         "",
         " 2. The following information about the PDF file will be displayed",
         "     a) Number of pages in the file",
         "     b) Page size",
         "     c) Encrypted file",
         "     d) If the file has different page sizes, then the size of each page",
         "     e) If the PDF file has Xref Stream Objects,",
         "         then Create Standard PDF box will appear",
         "",
         " 3. Click on the Create Standard PDF Box if you need a PDF file with Xref tables.",
         "     The output PDF file will be created with “_Std” suffixed to the input file name. ",
     }},
    {"help_defaults",
     "DEFAULTS - Help",
     {
         "USES :",
         "",
         " 1.  Create different Paper sizes",
         "",
         "HOW TO",
         "",
         " 1.  Enter a name for the paper size setting",
         "",
         " 2.  Select the preferred units (mm/cm/in)",
         "",
         " 3.  Enter the width and height for the paper",
         "",
         " 4.  Enter the width and height of the print size",
         "",
         " 5.  Enter the default bleed size",
         "",
         " 6.  Enter the length of the cut mark",
         "",
         " 7.  Enter the offset for the cut mark",
         "",
         " 8.  Select the colour for the cut mark",
         "",
         " 9.  Press the Add/Update Setting button. The changes will be saved",
         "      temporarily till you press the Save Defaults button.",
         "",
         "10. You can select any default setting from the list box on the left side.",
         "      The details of the selection will be update. You can then change them.",
         "",
         "11. Finally press the Save Defaults button to permanently store all the changes.",
     }},
};

} // namespace

// All rows run inside one test, and each ASSERT returns from the whole test body, so a missing
// window or text area for one page also skips the checks on every later page.
TEST(shell_help, windows_show_their_title_and_text_line_for_line) {
    for (const expected_help& e : expected) {
        // The returned pointer is never deleted here; the window is only closed at the end of the
        // iteration.
        help_window* window = help_window::show_help(e.name);
        ASSERT_NE(window, nullptr) << e.name;
        EXPECT_EQ(window->windowTitle().toStdString(), e.title);
        // QSize equality requires both the width and the height to match exactly, not merely a
        // minimum size.
        EXPECT_EQ(window->size(), QSize(600, 400)) << e.name;

        // findChild searches all descendants by object name, so the text area may sit at any depth
        // inside the window.
        auto* text = window->findChild<QPlainTextEdit*>("TextArea1");
        ASSERT_NE(text, nullptr) << e.name;
        EXPECT_TRUE(text->isReadOnly()) << e.name;
        std::vector<std::string> shown;
        // QString::split keeps empty parts, so "a\n\nb" gives {"a", "", "b"}; a trailing newline
        // in the window would add one extra empty string at the end and make the vectors differ.
        for (const QString& line : text->toPlainText().split(QChar('\n')))
            shown.push_back(line.toStdString());
        // Vector equality compares the count and then every line in order, so one changed space at
        // the end of a line fails the check.
        EXPECT_EQ(shown, e.lines) << e.name;
        // Without a horizontal scroll bar a long line must wrap, not run out of
        // sight, whatever the size of the system font.
        QFont large = text->font();
        // Doubling the point size makes every line twice as wide. If wrapping were off, at least
        // the longest lines would now exceed the viewport and give the horizontal scroll bar a
        // range above zero.
        large.setPointSizeF(large.pointSizeF() * 2);
        text->setFont(large);
        // The text area re-lays out its document through the event loop; without processing
        // events, the scroll bar may still report the range computed for the old font.
        QApplication::processEvents();
        // A maximum of 0 means there is nothing to scroll horizontally, so every line fits the
        // viewport width after wrapping.
        EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0) << e.name;

        // The label is found by object name anywhere in the window, like the text area.
        auto* label = window->findChild<QLabel*>("copyright_label");
        ASSERT_NE(label, nullptr) << e.name;
        EXPECT_EQ(label->text().toStdString(), Module1::copyright);
        // A width of at least the size hint's width means the layout gave the label room for its
        // whole text, so the notice is not clipped.
        EXPECT_GE(label->width(), label->sizeHint().width()) << e.name;
        // Each page's window is closed before the next row opens its own, so the rows do not share
        // a window.
        window->close();
    }
}

// Exercises show_help, close_help and find together; the pointers kept here are compared by
// identity only.
TEST(shell_help, each_help_window_exists_once_and_closes_with_its_module) {
    help_window* first = help_window::show_help("help_ups");
    // Asking again for a page that is already open hands back the existing window instead of
    // creating a second one.
    EXPECT_EQ(help_window::show_help("help_ups"), first);
    help_window* other = help_window::show_help("help_single");
    // Each page has its own window, so a different name must never return the first page's window.
    EXPECT_NE(other, first);

    // After close_help the test still calls isVisible through first, so the window object must
    // remain valid immediately after it is closed.
    help_window::close_help("help_ups");
    EXPECT_FALSE(first->isVisible());
    // Closing one page takes it out of what find reports while leaving the other page's window
    // registered.
    EXPECT_EQ(help_window::find("help_ups"), nullptr);
    EXPECT_EQ(help_window::find("help_single"), other);

    // Opened again it is a new window.
    help_window* again = help_window::show_help("help_ups");
    // Reopening a closed page must give a shown window, not a hidden leftover.
    EXPECT_TRUE(again->isVisible());
    help_window::close_help("help_ups");
    // Both pages are closed so that no help window outlives the test.
    help_window::close_help("help_single");
    help_window::close_help("help_ups"); // closing a closed one is harmless

    // A name with no help page behind it yields nullptr rather than an empty window.
    EXPECT_EQ(help_window::show_help("help_nothing"), nullptr);
}
