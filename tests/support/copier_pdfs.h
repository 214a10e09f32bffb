// Hand-built inputs for what the PDF layer copies from a placed page: objects
// held indirectly, references into other pages and the catalog, a Type 3
// font drawing from its page's resources, ASCII-encoded streams.
#pragma once

#include <string>

namespace test_support {

// One 200 × 200 page whose objects are held indirectly, one of each type: an
// image's /Filter [name] and /Width (integer), a font's /BaseFont (Times-Roman),
// an indexed image's colour space (array) and lookup table (string), a line
// width (real), /Interpolate (boolean), a null, the page's resources
// (dictionary). It draws a blue line 8.5 pt wide along the bottom, at
// (10, 100) an 80 × 80 image of red | green over blue | black, at (110, 100)
// an 80 × 80 indexed image of red | blue, and "Times" at (10, 50).
std::string indirect_objects_pdf();

// Pages that reach other pages or the catalog from what a placed page uses;
// every page's resources are one indirect dictionary.
// Ten pages, each with a link to the next and one to the previous page; a
// form drawn on each page keeps, in its application data, the page it was
// made on, so that every page is reached from every other.
std::string linked_pages_pdf();
// One page drawing a form that names the document's second page.
std::string form_naming_a_page_pdf();
// One page whose resources name the catalog (which names an outline).
std::string resource_naming_the_catalog_pdf();

// One 200 × 200 page whose graphics state (/CA and /ca 0.5), colour space
// (CalRGB: its dictionary) and font (Helvetica) say their /Type is `type`
// (/Page, /Pages or /Catalog); each names a real object the copy must stop
// at: the graphics state the page (/P), the colour space the page tree
// (/Tree), the font the catalog (/Doc). It draws a red band at half opacity
// over (20, 20)-(180, 80), a blue CalRGB square over (20, 110)-(90, 180) and
// "Ab" 40 pt high at (100, 120).
std::string resources_calling_themselves_pdf(const std::string& type);

// Three 200 × 200 pages showing the glyph "a" of one Type 3 font, 100 pt high
// at (50, 50). The font has no resources: its glyph draws the image /Im of
// the page it is on, a 1 × 1 image over the glyph's square: red on page 1,
// blue on page 2 (both resources direct), green on page 3 (resources indirect).
std::string type3_page_resources_pdf();

// One 200 × 200 page whose streams are stored with ASCII filters: the content
// [/ASCII85Decode /FlateDecode]; image /Hex: /ASCIIHexDecode only; image
// /Pred: [/A85 /FlateDecode] with /DecodeParms [null << PNG predictor >>];
// form /Layers: [/AHx /A85 /Fl] (ASCIIHex over ASCII85 over Flate).
std::string ascii_streams_pdf();

std::string ascii85(const std::string& data);   // with the end mark ~>
std::string ascii_hex(const std::string& data); // with the end mark >

} // namespace test_support
