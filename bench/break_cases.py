#!/usr/bin/env python3
"""Shapes of input that try the copier's two rules: the sheet draws what every
reader draws from the input, and a job's cost grows with what the input holds.

    break_cases.py OUTDIR [--only NAME,...] [--job TESSARIN_JOB] [--timeout S]
                   [--memory MB] [--dpi N]

Writes each case into OUTDIR (a look case as NAME.pdf, a cost case as
NAME-small.pdf and NAME-large.pdf, the large one holding about twice what the
small one holds); every input is checked with `qpdf --check`. Without --job it
only writes them.

With --job each input is imposed by the single-copy module on a sheet of the
page's own size, one page to a sheet and no marks, so that sheet n shows
page n at 1:1, and every sheet must pass `qpdf --check`. Then:

- a look case is rendered, input and sheets, by Ghostscript, MuPDF and
  poppler, and each reader's sheet is compared with the same reader's input,
  pixel by pixel. Where the readers disagree among themselves on the input,
  the line says so: such a shape is a fault of the sheet only where it differs
  from every reader.
- a cost case gives wall time, peak memory (the child's maximum resident
  size) and output size at both sizes; a figure that grows more than 2.5 times
  when the input doubles, an output more than 4 times its input, a time over
  1 s and 5 times what `qpdf in.pdf out.pdf` takes, or a peak over 100 MB and
  200 times the input's size, is flagged.

A development tool: nothing beyond Python's standard library, qpdf and the
three readers. Exits 1 when any case failed.
"""

import argparse
import os
import resource
import shlex
import signal
import subprocess
import sys
import tempfile
import time
import zlib

from pdfgen import deflate_repeated, pdf

PAGE = 200
SETTINGS = ("pref_unit=pt\nsh_wd=%d\nsh_ht=%d\nprt_wd=%d\nprt_ht=%d\nrows=1\ncolumns=1\nduplex=0\n"
            "cut_marks=0\nleft_margin=0\nbottom_margin=0\njob_desc=\n" % ((PAGE,) * 4))
FORM = "/Type /XObject /Subtype /Form /BBox [0 0 200 200]"
RED, GREEN, BLUE, WHITE = b"\xff\0\0", b"\0\xc0\0", b"\0\0\xff", b"\xff\xff\xff"

# ---- pieces -------------------------------------------------------------------------------


def image(doc, colour):
    """A 1 x 1 RGB image of `colour`."""
    return doc.stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB"
                      " /BitsPerComponent 8", colour)


def form(doc, content, resources=None, extra=""):
    """A 200 x 200 form; `resources` text, None for none."""
    entries = FORM + ((" /Resources " + resources) if resources is not None else "") + extra
    return doc.flate(entries, content)


def square(x, y, name="Im0", size=40):
    """Draws XObject `name` over the square of `size` at (x, y)."""
    return "q %d 0 0 %d %d %d cm /%s Do Q " % (size, size, x, y, name)


def type3(doc, glyph_content, resources=None):
    """A Type 3 font whose glyph "a" draws `glyph_content` in a 1000 unit cell; `resources`
    text, None for none."""
    proc = doc.flate("", "1000 0 d0\n" + glyph_content)
    return doc.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000]"
                   " /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a %d 0 R >>"
                   " /Encoding << /Type /Encoding /Differences [97 /a] >>"
                   " /FirstChar 97 /LastChar 97 /Widths [1000]%s >>"
                   % (proc, (" /Resources " + resources) if resources is not None else ""))


def shown(font, x, y, size=40):
    return "BT /%s %d Tf %d %d Td (a) Tj ET " % (font, size, x, y)


def page(resources, contents, extra=""):
    return "/MediaBox [0 0 %d %d]%s /Contents %s%s" % (
        PAGE, PAGE, (" /Resources " + resources) if resources else "", contents, extra)


def one_page(doc, resources, content, extra=""):
    return doc.pages([page(resources, "%d 0 R" % doc.flate("", content), extra)])


def unit_glyph(name="Im0"):
    """Glyph content that draws XObject `name` over the whole cell."""
    return "q 1000 0 0 1000 0 0 cm /%s Do Q" % name


def tiling(doc, content, resources=None, step=20):
    entries = ("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 %d %d]"
               " /XStep %d /YStep %d" % (step, step, step, step))
    if resources is not None:
        entries += " /Resources " + resources
    return doc.flate(entries, content)


def square_annot(doc, ap, x, y, size=40):
    """A printing square annotation over (x, y) drawn by appearance `ap`."""
    return doc.add("<< /Type /Annot /Subtype /Square /F 4 /Rect [%d %d %d %d] /AP << /N %d 0 R >> >>"
                   % (x, y, x + size, y + size, ap))


def ap_form(doc, content, resources=None, size=40):
    entries = "/Type /XObject /Subtype /Form /BBox [0 0 %d %d]" % (size, size)
    if resources is not None:
        entries += " /Resources " + resources
    return doc.flate(entries, content)


def xo(**names):
    return "<< /XObject << %s >> >>" % " ".join("/%s %d 0 R" % (k, v) for k, v in names.items())


# ---- look cases: what the sheet draws -----------------------------------------------------


def pattern_cell_without_resources(doc):
    """A tiling pattern without resources whose cell draws /Im0: the page binds it."""
    red = image(doc, RED)
    cell = tiling(doc, "q 20 0 0 20 0 0 cm /Im0 Do Q")
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Pattern << /P %d 0 R >> >>" % (red, cell),
                    "/Pattern cs /P scn 20 20 160 160 re f")


def pattern_draws_form_without_resources(doc):
    """A pattern binding /Im0 to blue draws form B (no resources, /Im0 Do); the page
    binds /Im0 to red and draws B itself too."""
    red, blue = image(doc, RED), image(doc, BLUE)
    b = form(doc, "q 20 0 0 20 0 0 cm /Im0 Do Q")
    cell = tiling(doc, "/B Do", xo(Im0=blue, B=b))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R /B %d 0 R >> /Pattern << /P %d 0 R >> >>"
                    % (red, b, cell), "q /Pattern cs /P scn 20 20 80 80 re f Q q 6 0 0 6 120 120 cm /B Do Q")


def pattern_cell_is_form_with_resources(doc):
    """A pattern's cell draws a form that binds its own image (control)."""
    red, green = image(doc, RED), image(doc, GREEN)
    f = form(doc, "q 20 0 0 20 0 0 cm /Im0 Do Q", xo(Im0=green))
    cell = tiling(doc, "/F Do", xo(F=f))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Pattern << /P %d 0 R >> >>" % (red, cell),
                    "/Pattern cs /P scn 20 20 160 160 re f " + square(150, 10, size=30))


def shading(colour):
    c = " ".join("%g" % (b / 255) for b in colour)
    return ("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << /FunctionType 2"
            " /Domain [0 1] /C0 [%s] /C1 [%s] /N 1 >> >>" % (c, c))


def shading_in_form_without_resources(doc):
    """Form A binds /Sh0 to blue and draws form B without resources that paints /Sh0;
    the page binds /Sh0 to red and paints B too."""
    b = form(doc, "q 0 0 40 40 re W n /Sh0 sh Q")
    a = form(doc, "q 1 0 0 1 20 20 cm /B Do Q", "<< /Shading << /Sh0 %s >> /XObject << /B %d 0 R >> >>"
             % (shading(BLUE), b))
    return one_page(doc, "<< /Shading << /Sh0 %s >> /XObject << /A %d 0 R /B %d 0 R >> >>"
                    % (shading(RED), a, b), "/A Do q 1 0 0 1 120 120 cm /B Do Q")


def pattern_fill_in_form_without_resources(doc):
    """Form B without resources fills with pattern /P0; form A binds /P0 to a blue
    tiling, the page to a red one."""
    red, blue = image(doc, RED), image(doc, BLUE)
    pr = tiling(doc, "q 20 0 0 20 0 0 cm /I Do Q", xo(I=red))
    pb = tiling(doc, "q 20 0 0 20 0 0 cm /I Do Q", xo(I=blue))
    b = form(doc, "/Pattern cs /P0 scn 0 0 40 40 re f")
    a = form(doc, "q 1 0 0 1 20 20 cm /B Do Q", "<< /Pattern << /P0 %d 0 R >> /XObject << /B %d 0 R >> >>"
             % (pb, b))
    return one_page(doc, "<< /Pattern << /P0 %d 0 R >> /XObject << /A %d 0 R /B %d 0 R >> >>" % (pr, a, b),
                    "/A Do q 1 0 0 1 120 120 cm /B Do Q")


def annotations_share_form(doc):
    """Two appearances bind /Im0 to blue and green and draw one form B without
    resources; the page binds /Im0 to red and draws B as well."""
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    b = form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    a1 = square_annot(doc, ap_form(doc, "/B Do", xo(Im0=blue, B=b)), 20, 20)
    a2 = square_annot(doc, ap_form(doc, "/B Do", xo(Im0=green, B=b)), 120, 20)
    return one_page(doc, xo(Im0=red, B=b), "q 1 0 0 1 70 120 cm /B Do Q",
                    " /Annots [%d 0 R %d 0 R]" % (a1, a2))


def appearance_without_resources(doc):
    """An appearance without resources draws /Im0, which only the page binds."""
    red = image(doc, RED)
    a = square_annot(doc, ap_form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q"), 80, 80)
    return one_page(doc, xo(Im0=red), "0 0 1 rg 10 10 20 20 re f", " /Annots [%d 0 R]" % a)


def form_from_page_form_and_glyph(doc):
    """One form B without resources (/Im0 Do) drawn from the page (red), from form A
    (blue) and from the glyph of a Type 3 font with resources (green)."""
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    b = form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    a = form(doc, "/B Do", xo(Im0=blue, B=b))
    t = type3(doc, "q 25 0 0 25 0 0 cm /B Do Q", xo(Im0=green, B=b))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R /A %d 0 R /B %d 0 R >> /Font << /T %d 0 R >> >>"
                    % (red, a, b, t), "q 1 0 0 1 10 10 cm /B Do Q q 1 0 0 1 80 80 cm /A Do Q "
                    + shown("T", 150, 150))


def form_from_two_forms(doc):
    """One form B without resources drawn from forms A1 (blue) and A2 (green)."""
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    b = form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    a1 = form(doc, "/B Do", xo(Im0=blue, B=b))
    a2 = form(doc, "/B Do", xo(Im0=green, B=b))
    return one_page(doc, xo(Im0=red, A1=a1, A2=a2), "q 1 0 0 1 20 20 cm /A1 Do Q q 1 0 0 1 120 120 cm /A2 Do Q "
                    + square(20, 120))


def type3_without_resources_in_form(doc):
    """A Type 3 font without resources (its glyph draws /Im0) shown on the page (red)
    and in form A, which binds /Im0 to blue."""
    red, blue = image(doc, RED), image(doc, BLUE)
    t = type3(doc, unit_glyph())
    a = form(doc, shown("T", 120, 120), "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (blue, t))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R /A %d 0 R >> /Font << /T %d 0 R >> >>" % (red, a, t),
                    shown("T", 20, 20) + "/A Do")


def type3_without_resources_in_appearance(doc):
    """The same font shown by an annotation appearance that binds /Im0 to blue."""
    red, blue = image(doc, RED), image(doc, BLUE)
    t = type3(doc, unit_glyph())
    ap = ap_form(doc, shown("T", 0, 0), "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (blue, t))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (red, t),
                    shown("T", 20, 20), " /Annots [%d 0 R]" % square_annot(doc, ap, 120, 120))


def type3_without_resources_in_pattern(doc):
    """The same font shown in a pattern cell whose resources bind /Im0 to blue."""
    red, blue = image(doc, RED), image(doc, BLUE)
    t = type3(doc, unit_glyph())
    cell = tiling(doc, shown("T", 0, 0, 20), "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (blue, t))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> /Pattern << /P %d 0 R >> >>"
                    % (red, t, cell), shown("T", 20, 20) + "/Pattern cs /P scn 100 100 80 80 re f")


def nested_type3(doc, outer_resources, inner_resources):
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    inner = type3(doc, unit_glyph(), xo(Im0=green) if inner_resources else None)
    outer = type3(doc, shown("In", 0, 0, 1000),
                  "<< /XObject << /Im0 %d 0 R >> /Font << /In %d 0 R >> >>" % (blue, inner)
                  if outer_resources else None)
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Font << /Out %d 0 R /In %d 0 R >> >>"
                    % (red, outer, inner), shown("Out", 20, 20) + shown("In", 120, 120))


def inherited_at_levels(doc):
    """Three pages: one under a middle /Pages node binding /Im0 to blue, one under the
    root binding it to red, one with its own /Resources (green)."""
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    content = doc.flate("", square(40, 40, size=120))
    catalog, root, middle = doc.reserve(), doc.reserve(), doc.reserve()
    p1 = doc.add("<< /Type /Page /Parent %d 0 R %s >>" % (middle, page("", "%d 0 R" % content)))
    p2 = doc.add("<< /Type /Page /Parent %d 0 R %s >>" % (root, page("", "%d 0 R" % content)))
    p3 = doc.add("<< /Type /Page /Parent %d 0 R %s >>" % (middle, page(xo(Im0=green), "%d 0 R" % content)))
    doc.set(middle, "<< /Type /Pages /Parent %d 0 R /Kids [%d 0 R %d 0 R] /Count 2 /Resources %s >>"
            % (root, p1, p3, xo(Im0=blue)))
    doc.set(root, "<< /Type /Pages /Kids [%d 0 R %d 0 R] /Count 3 /Resources %s >>" % (middle, p2, xo(Im0=red)))
    doc.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % root)
    return catalog


def direct_and_indirect_resources(doc):
    """One form B without resources draws /Im0 on every page; page 1's /Resources is
    an object, page 2's a direct copy of it, page 3's direct with /Im0 blue, page 4's
    direct naming the same image as page 1 under a second name too."""
    red, blue = image(doc, RED), image(doc, BLUE)
    b = form(doc, "q 120 0 0 120 0 0 cm /Im0 Do Q")
    shared = doc.add(xo(Im0=red, B=b))
    content = "%d 0 R" % doc.flate("", "q 1 0 0 1 40 40 cm /B Do Q")
    return doc.pages([page("%d 0 R" % shared, content), page(xo(Im0=red, B=b), content),
                      page(xo(Im0=blue, B=b), content), page(xo(Im0=red, B=b, Im1=blue), content)])


def hidden_form(doc):
    """A form with /OC naming a layer that is off (and one drawn through a form
    without resources): hidden on the input, hidden on the sheet."""
    red, blue = image(doc, RED), image(doc, BLUE)
    off = doc.add("<< /Type /OCG /Name (Off) >>")
    on = doc.add("<< /Type /OCG /Name (On) >>")
    h = form(doc, square(20, 20), xo(Im0=red), " /OC %d 0 R" % off)
    v = form(doc, square(120, 20), xo(Im0=blue), " /OC %d 0 R" % on)
    b = form(doc, "/H Do")
    return doc.pages([page(xo(H=h, V=v, B=b), "%d 0 R" % doc.flate("", "/H Do /V Do q 1 0 0 1 0 100 cm /B Do Q"))],
                     catalog_entries=" /OCProperties << /OCGs [%d 0 R %d 0 R] /D << /OFF [%d 0 R] /ON [%d 0 R] >> >>"
                     % (off, on, off, on))


def soft_mask_without_resources(doc, in_form):
    """A luminosity soft mask whose group form has no resources and draws /ImW; where
    /ImW is white the red fill shows. The page binds /ImW to a white image over the
    left half; form A (when `in_form`) binds it over the lower half."""
    white = image(doc, WHITE)
    group = form(doc, "q 100 0 0 200 0 0 cm /ImW Do Q",
                 extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
    gs = "<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group
    paint = "q /SM gs 1 0 0 rg 20 20 160 160 re f Q"
    if not in_form:
        return one_page(doc, "<< /XObject << /ImW %d 0 R >> /ExtGState %s >>" % (white, gs), paint)
    group_a = form(doc, "q 200 0 0 100 0 0 cm /ImW Do Q", extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
    gs_a = "<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group_a
    white2 = image(doc, WHITE)
    a = form(doc, paint, "<< /XObject << /ImW %d 0 R >> /ExtGState %s >>" % (white2, gs_a))
    return one_page(doc, "<< /XObject << /ImW %d 0 R /A %d 0 R >> /ExtGState %s >>" % (white, a, gs), "/A Do")


def widget_with_dr(doc):
    """A text field whose appearance has no resources and names /Helv, which only the
    form's /DR binds."""
    helv = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    ap = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 160 60]",
                   "/Tx BMC q BT /Helv 40 Tf 1 0 0 rg 5 15 Td (Hello) Tj ET Q EMC")
    w = doc.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /V (Hello) /F 4 /Rect [20 70 180 130]"
                " /DA (/Helv 40 Tf 1 0 0 rg) /AP << /N %d 0 R >> >>" % ap)
    return doc.pages([page("<< >>", "%d 0 R" % doc.flate("", "0 0 1 rg 10 10 20 20 re f"), " /Annots [%d 0 R]" % w)],
                     catalog_entries=" /AcroForm << /Fields [%d 0 R] /DR << /Font << /Helv %d 0 R >> >>"
                     " /DA (/Helv 0 Tf 0 g) >>" % (w, helv))


def contents_orders(doc, shared_text, owns):
    """Pages whose /Contents arrays hold a shared part S and parts of their own in
    other orders; `owns` are the own parts' texts, the layouts name them."""
    s = doc.add(b"<< /Length %d >>\nstream\n" % len(shared_text) + shared_text.encode() + b"\nendstream")
    own = [doc.flate("", t) for t in owns]
    layouts = [["S", 0], [0, "S", 1], ["S", "S"], [0, "S"], ["S", 1, "S"]]
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    pages = []
    for layout in layouts:
        parts = " ".join("%d 0 R" % (s if p == "S" else own[p]) for p in layout)
        pages.append(page("<< /Font << /F1 %d 0 R >> >>" % font, "[%s]" % parts))
    return doc.pages(pages)


def content_is_also_a_form(doc):
    """Page 1's /Contents is a stream that is also form X (binding /Im0 blue); page 1
    binds /Im0 to red, so it draws red; page 2 draws X as a form: blue."""
    red, blue = image(doc, RED), image(doc, BLUE)
    x = form(doc, square(40, 40, size=120), xo(Im0=blue))
    return doc.pages([page(xo(Im0=red), "%d 0 R" % x),
                      page(xo(X=x, Im0=red), "%d 0 R" % doc.flate("", "/X Do " + square(5, 5, size=20)))])


def unreadable_form_without_resources(doc, where):
    """Content without resources holding an inline image followed by a token qpdf
    distrusts, then /Im0 Do (red on the page)."""
    red = image(doc, RED)
    body = "BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI x1 ) " + "q 80 0 0 80 20 20 cm /Im0 Do Q"
    if where == "form":
        b = doc.flate(FORM, body)
        return one_page(doc, xo(Im0=red, B=b), "/B Do")
    t = type3(doc, body)
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (red, t),
                    shown("T", 0, 0, 1000))


def direct_type3_in_pattern(doc):
    """A direct Type 3 font without resources inside a pattern's /Font: its glyph
    draws /Im0, which the page binds (red)."""
    red = image(doc, RED)
    proc = doc.flate("", "1000 0 d0 " + unit_glyph())
    direct = ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
              " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
              " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % proc)
    cell = tiling(doc, shown("T", 0, 0, 20), "<< /Font << /T %s >> >>" % direct)
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Pattern << /P %d 0 R >> >>" % (red, cell),
                    "/Pattern cs /P scn 20 20 160 160 re f")


def pattern_without_resources_in_form(doc):
    """A tiling pattern without resources (its cell draws /Im0) filled from form A,
    which binds /Im0 to blue; the page binds it to red and fills with it too."""
    red, blue = image(doc, RED), image(doc, BLUE)
    cell = tiling(doc, "q 20 0 0 20 0 0 cm /Im0 Do Q")
    a = form(doc, "/Pattern cs /P scn 20 20 60 60 re f", "<< /XObject << /Im0 %d 0 R >> /Pattern << /P %d 0 R >> >>"
             % (blue, cell))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R /A %d 0 R >> /Pattern << /P %d 0 R >> >>" % (red, a, cell),
                    "/A Do /Pattern cs /P scn 120 120 60 60 re f")


def odd_form_resources(doc, resources):
    """Form B with the /Resources `resources` (empty, null, a missing object, a
    number) draws /Im0, which the page binds (red)."""
    red = image(doc, RED)
    b = doc.flate(FORM + " /Resources " + resources, square(40, 40, size=120))
    return one_page(doc, xo(Im0=red, B=b), "/B Do")


def page_resources_missing(doc):
    """A page whose /Resources is a missing object, under a /Pages node binding /Im0."""
    red = image(doc, RED)
    content = doc.flate("", square(40, 40, size=120))
    return doc.pages([page("999 0 R", "%d 0 R" % content)], " /Resources " + xo(Im0=red))


def form_nores_across_pages(doc):
    """One form B without resources drawn by two pages binding /Im0 differently, and
    by an appearance binding it to green on each."""
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    b = form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    ap = ap_form(doc, "/B Do", xo(Im0=green, B=b))
    content = "%d 0 R" % doc.flate("", "q 1 0 0 1 20 20 cm /B Do Q")
    return doc.pages([page(xo(Im0=red, B=b), content, " /Annots [%d 0 R]" % square_annot(doc, ap, 120, 120)),
                      page(xo(Im0=blue, B=b), content, " /Annots [%d 0 R]" % square_annot(doc, ap, 120, 120))])


def glyph_draws_form_nores(doc, font_resources):
    """A Type 3 glyph draws form B without resources that draws /Im0; the font binds
    /Im0 to blue (or has no resources); two pages bind it to red and green."""
    red, green, blue = image(doc, RED), image(doc, GREEN), image(doc, BLUE)
    b = form(doc, "/Im0 Do")
    t = type3(doc, "q 1000 0 0 1000 0 0 cm /B Do Q", xo(Im0=blue, B=b) if font_resources else None)
    content = "%d 0 R" % doc.flate("", shown("T", 20, 20, 120))
    return doc.pages([page("<< /XObject << /Im0 %d 0 R /B %d 0 R >> /Font << /T %d 0 R >> >>" % (c, b, t), content)
                      for c in (red, green)])


def checkbox_states(doc):
    """A check box whose /AS picks /On (blue) out of a shared /N dictionary of
    states; a second widget shares the dictionary and picks /Off (red)."""
    red, blue = image(doc, RED), image(doc, BLUE)
    on = ap_form(doc, "q 40 0 0 40 0 0 cm /I Do Q", xo(I=blue))
    off = ap_form(doc, "q 40 0 0 40 0 0 cm /I Do Q", xo(I=red))
    states = doc.add("<< /On %d 0 R /Off %d 0 R >>" % (on, off))
    w1 = doc.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (a) /V /On /AS /On /F 4 /Rect [20 20 60 60]"
                 " /AP << /N %d 0 R >> >>" % states)
    w2 = doc.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b) /V /Off /AS /Off /F 4 /Rect [120 120 160 160]"
                 " /AP << /N %d 0 R >> >>" % states)
    return doc.pages([page("<< >>", "%d 0 R" % doc.flate("", "0 g 90 90 10 10 re f"), " /Annots [%d 0 R %d 0 R]"
                           % (w1, w2))], catalog_entries=" /AcroForm << /Fields [%d 0 R %d 0 R] >>" % (w1, w2))


def annotation_matrix(doc):
    """An appearance whose /BBox is off its origin and whose /Matrix turns it: it is
    fitted to the /Rect all the same."""
    blue = image(doc, BLUE)
    ap = doc.flate("/Type /XObject /Subtype /Form /BBox [100 100 180 140] /Matrix [0 1 -1 0 0 0]"
                   " /Resources " + xo(I=blue), "q 40 0 0 40 100 100 cm /I Do Q 0 g 140 100 40 40 re f")
    a = square_annot(doc, ap, 40, 40, 120)
    return one_page(doc, "<< >>", "0 g 0 0 5 5 re f", " /Annots [%d 0 R]" % a)


def annotation_layer_off(doc):
    """A printing annotation whose /OC names a layer that is off."""
    red = image(doc, RED)
    off = doc.add("<< /Type /OCG /Name (Off) >>")
    ap = ap_form(doc, "q 40 0 0 40 0 0 cm /I Do Q", xo(I=red))
    a = doc.add("<< /Type /Annot /Subtype /Square /F 4 /Rect [80 80 120 120] /OC %d 0 R /AP << /N %d 0 R >> >>"
                % (off, ap))
    return doc.pages([page("<< >>", "%d 0 R" % doc.flate("", "0 g 0 0 5 5 re f"), " /Annots [%d 0 R]" % a)],
                     catalog_entries=" /OCProperties << /OCGs [%d 0 R] /D << /OFF [%d 0 R] >> >>" % (off, off))


def contents_names(doc):
    """A shared /Contents part draws /Im0, which each page binds differently."""
    red, blue = image(doc, RED), image(doc, BLUE)
    s = doc.flate("", square(20, 20, size=60))
    own = doc.flate("", "0 g 150 150 20 20 re f")
    return doc.pages([page(xo(Im0=red), "[%d 0 R %d 0 R]" % (s, own)),
                      page(xo(Im0=blue), "[%d 0 R %d 0 R]" % (own, s))])


def type3_direct_resources_differ(doc):
    """A Type 3 font without resources shows /G gs and /CS colours on three pages whose
    direct /Resources differ only deep inside a direct value: an opacity, a string of
    an indexed colour space, nothing (page 3 is page 1 written again)."""
    t = type3(doc, "/CS cs 0 sc /G gs 0 0 1000 1000 re f")
    content = "%d 0 R" % doc.flate("", shown("T", 20, 20, 160))

    def res(ca, lookup):
        return ("<< /Font << /T %d 0 R >> /ExtGState << /G << /ca %s >> >> /ColorSpace << /CS [/Indexed"
                " /DeviceRGB 0 <%s>] >> >>" % (t, ca, lookup))

    return doc.pages([page(res("0.3", "ff0000"), content), page(res("1", "0000ff"), content),
                      page(res("0.3", "ff0000"), content), page(res("0.30", "FF0000"), content)])


def inline_image_hiding_ei(doc, where):
    """An inline image whose 12 bytes of data hold " EI x1 )", then /Im0 Do: readers
    skip the data by its length."""
    red = image(doc, RED)
    body = (b"BI /W 4 /H 1 /CS /RGB /BPC 8 ID \0 EI x1 ) \0\0\0 EI q 80 0 0 80 20 20 cm /Im0 Do Q")
    if where == "form":
        b = doc.stream(FORM, body)
        return one_page(doc, xo(Im0=red, B=b), "/B Do")
    proc = doc.stream("", b"1000 0 d0 " + body)
    t = doc.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
                " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
                " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % proc)
    return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (red, t),
                    shown("T", 0, 0, 1000))


def tree_levels(doc, page1, page2, page3):
    """Three pages of one content (`page1` .. `page3` their own resources text, "" for
    none): the first and third under a /Pages node binding /Im0 to blue, the second
    under the root, which binds it to red."""
    red, blue = image(doc, RED), image(doc, BLUE)
    t = type3(doc, unit_glyph())
    b = form(doc, "/Im0 Do")
    names = "<< /XObject << /Im0 %d 0 R /B %d 0 R >> /Font << /T %d 0 R >> >>"
    content = doc.flate("", shown("T", 20, 20, 60) + "q 60 0 0 60 120 120 cm /B Do Q")
    catalog, root, middle = doc.reserve(), doc.reserve(), doc.reserve()
    kids = []
    for parent, own in ((middle, page1), (root, page2), (middle, page3)):
        kids.append(doc.add("<< /Type /Page /Parent %d 0 R %s >>" % (
            parent, page(own % (b, t) if own else "", "%d 0 R" % content))))
    doc.set(middle, "<< /Type /Pages /Parent %d 0 R /Kids [%d 0 R %d 0 R] /Count 2 /Resources %s >>"
            % (root, kids[0], kids[2], names % (blue, b, t)))
    doc.set(root, "<< /Type /Pages /Kids [%d 0 R %d 0 R] /Count 3 /Resources %s >>"
            % (middle, kids[1], names % (red, b, t)))
    doc.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % root)
    return catalog


def glyph_nores_paints(doc, draws, page_names, form_names):
    """A Type 3 font without resources whose glyph `draws`, shown on the page
    (`page_names` bound) and by form A (`form_names` bound)."""
    t = type3(doc, draws)
    a = form(doc, shown("T", 120, 120, 60), "<< %s /Font << /T %d 0 R >> >>" % (form_names, t))
    return one_page(doc, "<< %s /Font << /T %d 0 R >> /XObject << /A %d 0 R >> >>" % (page_names, t, a),
                    shown("T", 20, 20, 60) + "/A Do")


def glyph_nores_smask(doc):
    """A glyph without resources sets /SM gs, whose soft mask group (no resources)
    draws /ImW; the page and form A bind /SM and /ImW differently."""
    def names(w, h):
        white = image(doc, WHITE)
        group = form(doc, "q %d 0 0 %d 0 0 cm /ImW Do Q" % (w, h), extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
        return ("/XObject << /ImW %d 0 R >> /ExtGState << /SM << /Type /ExtGState /SMask << /Type /Mask"
                " /S /Luminosity /G %d 0 R >> >> >>" % (white, group))
    t = type3(doc, "q /SM gs 1 0 0 rg 0 0 1000 1000 re f Q")
    return one_page(doc, "<< %s /Font << /T %d 0 R >> >>" % (names(100, 200), t), shown("T", 0, 0, 200))


def a85_hiding_ei():
    """ASCII85 data for an inline image that holds " EI Q q" with whitespace: a
    reader finds its end by decoding to ~>."""
    return b"BI /W 2 /H 1 /CS /RGB /BPC 8 /F /A85 ID\n EI Q qQ q\n Q q~> EI "


def rl_hiding_ei():
    """RunLength data whose literal run is " EI Q " and whose end is the 128 byte."""
    return b"BI /W 2 /H 1 /CS /RGB /BPC 8 /F /RL ID \x05 EI Q \x80 EI "


def lzw_hiding_ei():
    return b"BI /W 1 /H 1 /CS /G /BPC 8 /F /LZW ID " + lzw(b" EI Q ") + b" EI "


def lzw(data):
    """LZW (early change) of `data`: clear, one 9-bit code per byte, end."""
    codes = [256] + list(data) + [257]
    bits = "".join(format(c, "09b") for c in codes)
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def filtered_inline_then_name(doc, head, where):
    """Content without resources: a filtered inline image whose encoded data holds
    " EI", then /Im0 Do. In a glyph of a font without resources (page binds red),
    or in form B drawn from form A (blue) and the page (red)."""
    red, blue = image(doc, RED), image(doc, BLUE)
    body = head + b"q 80 0 0 80 20 20 cm /Im0 Do Q"
    if where == "glyph":
        proc = doc.stream("", b"1000 0 d0 " + body.replace(b"80 0 0 80 20 20", b"800 0 0 800 100 100"))
        t = doc.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
                    " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
                    " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % proc)
        return one_page(doc, "<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (red, t),
                        shown("T", 0, 0, 200))
    b = doc.stream(FORM, body)
    a = form(doc, "/B Do", xo(Im0=blue, B=b))
    return one_page(doc, xo(Im0=red, A=a, B=b), "q 0.5 0 0 0.5 0 0 cm /A Do Q q 0.5 0 0 0.5 100 100 cm /B Do Q")


def appearance_is_contents(doc, shared_part):
    """An appearance without resources that is also the page's content stream (or a
    part its /Contents array shares with page 2); the page binds /Im0."""
    red, blue = image(doc, RED), image(doc, BLUE)
    s = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "q 40 0 0 40 20 20 cm /Im0 Do Q")
    annot = doc.add("<< /Type /Annot /Subtype /Square /F 4 /Rect [100 100 200 200] /AP << /N %d 0 R >> >>" % s)
    if not shared_part:
        return doc.pages([page(xo(Im0=red), "%d 0 R" % s, " /Annots [%d 0 R]" % annot)])
    own = doc.flate("", "0 1 0 rg 150 10 40 40 re f")
    return doc.pages([page(xo(Im0=red), "[%d 0 R %d 0 R]" % (s, own), " /Annots [%d 0 R]" % annot),
                      page(xo(Im0=blue), "[%d 0 R %d 0 R]" % (own, s), " /Annots [%d 0 R]" % annot)])


def escaped_names(doc, where):
    """Names written with # escapes: content says /Im#30 where the resources say
    /Im0, and /I#6d1 where they say /Im1."""
    red, blue = image(doc, RED), image(doc, BLUE)
    draws = "q 40 0 0 40 20 20 cm /Im#30 Do Q q 40 0 0 40 120 120 cm /Im1 Do Q"
    names = "<< /XObject << /Im0 %d 0 R /I#6d1 %d 0 R >> >>" % (red, blue)
    if where == "page":
        return one_page(doc, names, draws)
    if where == "form":
        b = form(doc, draws)
        return one_page(doc, "<< /XObject << /Im0 %d 0 R /I#6d1 %d 0 R /B %d 0 R >> >>" % (red, blue, b), "/B Do")
    t = type3(doc, draws.replace("40 0 0 40 20 20", "200 0 0 200 100 100").replace("40 0 0 40 120 120",
                                                                                 "200 0 0 200 600 600"))
    return one_page(doc, "<< /XObject << /Im0 %d 0 R /I#6d1 %d 0 R >> /Font << /T %d 0 R >> >>" % (red, blue, t),
                    shown("T", 0, 0, 200))


def form_glyph_cycle(doc):
    """Form B without resources shows font T without resources whose glyph draws B:
    a cycle through the page's names; B also draws /Im0."""
    red = image(doc, RED)
    proc = doc.reserve()
    t = doc.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
                " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
                " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % proc)
    b = form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q " + shown("T", 50, 50, 100))
    data = zlib.compress(b"1000 0 d0 q 0.5 0 0 0.5 0 0 cm /B Do Q")
    doc.set(proc, b"<< /Filter /FlateDecode /Length %d >>\nstream\n" % len(data) + data + b"\nendstream")
    return one_page(doc, "<< /XObject << /Im0 %d 0 R /B %d 0 R >> /Font << /T %d 0 R >> >>" % (red, b, t), "/B Do")


def contents_state_ops(doc, op):
    """A shared /Contents part sets `op` (no q) and the own part after it draws;
    page 2 holds the own part alone."""
    gs = doc.add("<< /G0 << /Type /ExtGState /ca 0.3 /CA 0.3 >> >>")
    font = doc.add("<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>")
    s = doc.flate("", op)
    own = doc.flate("", "1 0 0 rg 0 0 1 RG 10 10 80 80 re f 20 150 m 180 150 l S "
                    "BT /F1 60 Tf 100 20 Td (W) Tj ET")
    res = "<< /ExtGState %d 0 R /Font %d 0 R >>" % (gs, font)
    return doc.pages([page(res, "[%d 0 R %d 0 R]" % (s, own)), page(res, "[%d 0 R %d 0 R]" % (s, own)),
                      page(res, "[%d 0 R]" % own)])


def single_part_arrays(doc):
    """Pages whose /Contents is a one-element array naming one stream that draws
    /Im0; each page binds /Im0 differently, one directly, one as an object."""
    red, blue, green = image(doc, RED), image(doc, BLUE), image(doc, GREEN)
    s = doc.flate("", square(20, 20, size=80))
    shared = doc.add(xo(Im0=green))
    return doc.pages([page(xo(Im0=red), "[%d 0 R]" % s), page(xo(Im0=blue), "[%d 0 R]" % s),
                      page("%d 0 R" % shared, "[%d 0 R]" % s), page(xo(Im0=red), "%d 0 R" % s)])


def reordered_keys(doc):
    """Direct /Resources alike but for the order of their keys, and one where the
    same keys name other objects."""
    red, blue = image(doc, RED), image(doc, BLUE)
    t = type3(doc, unit_glyph())
    content = "%d 0 R" % doc.flate("", shown("T", 20, 20, 80) + square(120, 120))
    return doc.pages([page("<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (red, t), content),
                      page("<< /Font << /T %d 0 R >> /XObject << /Im0 %d 0 R >> >>" % (t, red), content),
                      page("<< /Font << /T %d 0 R >> /XObject << /Im0 %d 0 R >> >>" % (t, blue), content),
                      page("<< /XObject << /Im0 %d 0 R >> /Font << /T %d 0 R >> >>" % (blue, t), content)])


def glyph_nores_shared_font_dict(doc):
    """Two pages share one /Font object holding a Type 3 font without resources
    whose glyph draws /Im0; their /XObject dictionaries bind /Im0 red and blue."""
    red, blue = image(doc, RED), image(doc, BLUE)
    fonts = doc.add("<< /T %d 0 R >>" % type3(doc, unit_glyph()))
    xobjects = doc.add("<< /Im1 %d 0 R >>" % red)
    content = "%d 0 R" % doc.flate("", shown("T", 20, 20, 160))
    return doc.pages([page("<< /Font %d 0 R /XObject << /Im0 %d 0 R >> >>" % (fonts, red), content),
                      page("<< /Font %d 0 R /XObject << /Im0 %d 0 R >> >>" % (fonts, blue), content),
                      page("<< /Font %d 0 R /XObject %d 0 R >>" % (fonts, xobjects), content)])


def appearance_nores_glyph_nores(doc):
    """One appearance without resources, shared by two pages' stamps, shows a Type 3
    font without resources whose glyph draws /Im0; the pages bind both differently."""
    red, blue = image(doc, RED), image(doc, BLUE)
    t = type3(doc, unit_glyph())
    ap = ap_form(doc, shown("T", 0, 0, 40))
    annot = square_annot(doc, ap, 80, 80)
    content = "%d 0 R" % doc.flate("", "0 1 0 rg 10 10 20 20 re f")
    return doc.pages([page("<< /Font << /T %d 0 R >> %s >>" % (t, xo(Im0=c)[2:-2]), content, " /Annots [%d 0 R]" % annot)
                      for c in (red, blue)])


def smask_nores_two_pages(doc):
    """Two pages share one /ExtGState object whose soft mask group has no resources
    and draws /ImW; the pages bind /ImW to white images of other sizes."""
    group = form(doc, "q 100 0 0 100 0 0 cm /ImW Do Q", extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
    gs = doc.add("<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group)
    content = "%d 0 R" % doc.flate("", "q /SM gs 1 0 0 rg 20 20 160 160 re f Q")
    white = image(doc, WHITE)
    black = image(doc, b"\0\0\0")
    return doc.pages([page("<< /ExtGState %d 0 R /XObject << /ImW %d 0 R >> >>" % (gs, c), content)
                      for c in (white, black)])


def drawn_per_page(doc, user, inner):
    """Two pages, each binding its own images under /Im0 and /C (and, with `inner`
    "font", its own Type 3 font /U), beside content without resources drawn
    from the page that uses them: `user` "smask", a soft mask's group; "ap", a
    stamp's appearance both pages show; "pattern", a soft mask set in the cell
    of a pattern with resources; "glyph-ap", the stamp showing a Type 3 font
    without resources whose glyph draws them. `inner` "form": the content draws
    a form N without resources that draws them; "font": it shows /U."""
    drawing = "q 40 0 0 40 0 0 cm /Im0 Do Q q 20 0 0 20 20 20 cm /C Do Q"
    if inner == "form":
        n = form(doc, drawing)
        drawing = "/N Do"
    elif inner == "font":
        drawing = shown("U", 0, 0, 40)
    body = drawing
    t = None
    if user == "glyph-ap":
        t = type3(doc, "q 25 0 0 25 0 0 cm %s Q" % drawing)
        body = shown("T", 0, 0, 40)
    content, extra, gs = "0 1 0 rg 150 150 20 20 re f ", "", ""
    if user in ("smask", "pattern"):
        group = form(doc, body, extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
        gs = doc.add("<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>"
                     % group)
        if user == "smask":
            content += "q /SM gs 0 0 1 rg 10 10 100 100 re f Q"
            gs = "%d 0 R" % gs
        else:
            cell = tiling(doc, "/SM gs 0 0 1 rg 0 0 60 60 re f", "<< /ExtGState %d 0 R >>" % gs, step=60)
            content += "q /Pattern cs /P scn 10 10 120 120 re f Q"
            gs = "%d 0 R /Pattern << /P %d 0 R >>" % (gs, cell)
    else:
        extra = " /Annots [%d 0 R]" % square_annot(doc, ap_form(doc, body), 80, 80)
    out = []
    for first, second in ((RED, BLUE), (GREEN, WHITE)):
        xobjects = "/Im0 %d 0 R /C %d 0 R" % (image(doc, first), image(doc, second))
        if inner == "form":
            xobjects += " /N %d 0 R" % n
        fonts = []
        if t:
            fonts.append("/T %d 0 R" % t)
        if inner == "font":
            fonts.append("/U %d 0 R" % type3(doc, "q 1000 0 0 1000 0 0 cm /Im0 Do Q", xo(Im0=image(doc, second))))
        resources = "<< /XObject << %s >>%s%s >>" % (
            xobjects, " /Font << %s >>" % " ".join(fonts) if fonts else "",
            " /ExtGState " + gs if gs else "")
        out.append(page(resources, "%d 0 R" % doc.flate("", content), extra))
    return doc.pages(out)


def contents_hidden_state(doc, after):
    """A shared part whose inline image the tokenizer misreads (an unknown operator
    right after its end), so what follows, `after`, is hidden from it."""
    s = doc.stream("", b"BI /W 4 /H 1 /CS /RGB /BPC 8 ID " + b"\x80" * 12 + b" EI x1 " + after.encode())
    own = doc.flate("", "0 0 1 RG 10 w 10 10 80 80 re f 120 20 m 180 180 l S Q Q")
    res = "<< >>"
    return doc.pages([page(res, "[%d 0 R %d 0 R]" % (s, own)), page(res, "[%d 0 R %d 0 R]" % (s, own)),
                      page(res, "[%d 0 R]" % own)])


def direct_type3_font(doc, glyph_a, glyph_b):
    """A Type 3 font without resources as direct text, glyph "a" drawing `glyph_a` and
    "b" drawing `glyph_b`, each over its 1000 unit cell."""
    a = doc.flate("", "1000 0 d0 q 1000 0 0 1000 0 0 cm %s Q" % glyph_a)
    b = doc.flate("", "1000 0 d0 q 1000 0 0 1000 0 0 cm %s Q" % glyph_b)
    return ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
            " /CharProcs << /a %d 0 R /b %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >>"
            " /FirstChar 97 /LastChar 98 /Widths [1000 1000] >>" % (a, b))


SHOW_B = "BT /T 1 Tf 0 0 Td (b) Tj ET"


def direct_type3_again(doc, via):
    """The page's direct Type 3 font /T without resources is reached again through the
    page's names from its own glyph "a": directly, through a form or a pattern without
    resources, through a soft mask's group, or from a stamp's appearance; its "b"
    draws the page's red /Im0."""
    red = image(doc, RED)
    names = "/XObject << /Im0 %d 0 R" % red
    other = ""
    glyph_a, content, extra = SHOW_B, shown("T", 20, 20, 80), ""
    if via == "self":
        glyph_a = "BT /T 1 Tf 0 0 Td (a) Tj ET /Im0 Do"
    elif via == "form":
        names += " /F %d 0 R" % doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1 1]", SHOW_B)
        glyph_a = "/F Do"
    elif via == "pattern":
        other = " /Pattern << /P %d 0 R >>" % tiling(doc, "q 200 0 0 200 0 0 cm %s Q" % SHOW_B, step=200)
        glyph_a = "/Pattern cs /P scn 0 0 1 1 re f"
    elif via == "smask":
        white = image(doc, WHITE)
        names += " /Wh %d 0 R" % white
        group = form(doc, "q 100 0 0 200 0 0 cm %s Q" % SHOW_B, extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
        other = " /ExtGState << /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group
        glyph_a = "q /SM gs 0 0 1 rg 0 0 1 1 re f Q"
    elif via == "annot":
        ap = ap_form(doc, shown("T", 0, 0, 40))
        content, extra = "0 0 m", " /Annots [%d 0 R]" % square_annot(doc, ap, 20, 20)
    font = direct_type3_font(doc, glyph_a, "/Wh Do" if via == "smask" else "/Im0 Do")
    return one_page(doc, "<< %s >> /Font << /T %s >>%s >>" % (names, font, other), content, extra)


LOOKS = {
    "direct-t3-self": ("a direct Type 3 font without resources whose glyph shows itself through the page's names",
                       lambda d: direct_type3_again(d, "self")),
    "direct-t3-again-glyph": ("a direct Type 3 font's glyph shows another glyph of it through the page's names",
                              lambda d: direct_type3_again(d, "glyph")),
    "direct-t3-again-form": ("the same through a form without resources", lambda d: direct_type3_again(d, "form")),
    "direct-t3-again-pattern": ("the same through a pattern without resources",
                                lambda d: direct_type3_again(d, "pattern")),
    "direct-t3-again-smask": ("the same through a soft mask's group", lambda d: direct_type3_again(d, "smask")),
    "direct-t3-again-annot": ("a stamp without resources shows the page's direct Type 3 font, whose glyph shows it",
                              lambda d: direct_type3_again(d, "annot")),
    "pattern-cell-nores": ("a tiling pattern without resources draws the page's /Im0",
                           pattern_cell_without_resources),
    "pattern-draws-nores-form": ("a pattern with resources draws a form without; the page draws it too",
                                 pattern_draws_form_without_resources),
    "pattern-cell-form": ("a pattern cell draws a form with its own resources (control)",
                          pattern_cell_is_form_with_resources),
    "shading-nores-form": ("a form without resources paints /Sh0 from the form that draws it and from the page",
                           shading_in_form_without_resources),
    "pattern-fill-nores-form": ("a form without resources fills with /P0 from the form that draws it and "
                                "from the page", pattern_fill_in_form_without_resources),
    "annots-share-form": ("two appearances and the page draw one form without resources",
                          annotations_share_form),
    "annot-ap-nores": ("an appearance without resources names the page's /Im0", appearance_without_resources),
    "form-page-form-glyph": ("one form without resources drawn from the page, a form and a glyph",
                             form_from_page_form_and_glyph),
    "form-two-forms": ("one form without resources drawn from two forms binding /Im0 differently",
                       form_from_two_forms),
    "t3-nores-in-form": ("a Type 3 font without resources shown on the page and in a form",
                         type3_without_resources_in_form),
    "t3-nores-in-annot": ("the same, in an annotation appearance", type3_without_resources_in_appearance),
    "t3-nores-in-pattern": ("the same, in a pattern cell", type3_without_resources_in_pattern),
    "t3-res-in-t3-nores": ("a Type 3 font without resources inside one with resources",
                           lambda d: nested_type3(d, True, False)),
    "t3-nores-in-t3-nores": ("a Type 3 font without resources inside one without",
                             lambda d: nested_type3(d, False, False)),
    "t3-res-in-t3-res": ("a Type 3 font with resources inside one with resources",
                         lambda d: nested_type3(d, True, True)),
    "t3-res-inner-nores-outer": ("a Type 3 font with resources inside one without",
                                 lambda d: nested_type3(d, False, True)),
    "inherit-levels": ("/Resources inherited from the page tree at two levels", inherited_at_levels),
    "direct-indirect-res": ("the same /Resources as an object and direct, and different direct ones",
                            direct_and_indirect_resources),
    "oc-forms": ("forms with /OC, one layer off, one drawn through a form without resources", hidden_form),
    "smask-nores-group": ("a luminosity soft mask's group without resources, on the page",
                          lambda d: soft_mask_without_resources(d, False)),
    "smask-nores-group-form": ("the same soft mask used in a form with resources",
                               lambda d: soft_mask_without_resources(d, True)),
    "widget-dr": ("a widget's appearance without resources names a font of the form's /DR", widget_with_dr),
    "contents-state": ("a shared /Contents part leaves the fill colour changed, in five orders",
                       lambda d: contents_orders(d, "1 0 0 rg 20 20 40 40 re f",
                                                 ["0 0 1 rg 100 20 40 40 re f 60 100 40 40 re f",
                                                  "120 120 40 40 re f"])),
    "contents-unbalanced-q": ("a shared part opens q and sets a colour; own parts close it",
                              lambda d: contents_orders(d, "q 1 0 0 rg 20 20 40 40 re f",
                                                        ["Q 100 20 40 40 re f", "60 120 40 40 re f Q 20 140 30 30 re f"])),
    "contents-cut-token": ("a shared part ends in the middle of an operator",
                           lambda d: contents_orders(d, "0 0 1 r", ["g 20 20 60 60 re f", "g 120 120 40 40 re f"])),
    "contents-open-bt": ("a shared part opens BT; own parts show text and close it",
                         lambda d: contents_orders(d, "BT /F1 40 Tf 20 20 Td",
                                                   ["(Ab) Tj ET 0 0 1 rg 120 120 40 40 re f", "(Cd) Tj ET"])),
    "contents-also-form": ("one stream is a page's /Contents and another page's form", content_is_also_a_form),
    "unreadable-nores-form": ("a form without resources the reader cannot read draws the page's /Im0",
                              lambda d: unreadable_form_without_resources(d, "form")),
    "unreadable-nores-glyph": ("the same in the glyph of a Type 3 font without resources",
                               lambda d: unreadable_form_without_resources(d, "glyph")),
    "pattern-nores-in-form": ("a pattern without resources filled from a form with resources and the page",
                              pattern_without_resources_in_form),
    "form-res-empty": ("a form with an empty /Resources names the page's /Im0",
                       lambda d: odd_form_resources(d, "<< >>")),
    "form-res-null": ("a form whose /Resources is null", lambda d: odd_form_resources(d, "null")),
    "form-res-missing": ("a form whose /Resources is a missing object",
                         lambda d: odd_form_resources(d, "999 0 R")),
    "form-res-number": ("a form whose /Resources is a number", lambda d: odd_form_resources(d, "5")),
    "page-res-missing": ("a page whose /Resources is a missing object, the tree's binds /Im0",
                         page_resources_missing),
    "form-nores-two-pages": ("one form without resources drawn by two pages and an appearance on each",
                             form_nores_across_pages),
    "glyph-res-form-nores": ("a glyph of a font with resources draws a form without, on two pages",
                             lambda d: glyph_draws_form_nores(d, True)),
    "glyph-nores-form-nores": ("a glyph of a font without resources draws a form without, on two pages",
                               lambda d: glyph_draws_form_nores(d, False)),
    "checkbox-states": ("check boxes sharing a dictionary of appearance states pick theirs by /AS",
                        checkbox_states),
    "annot-matrix": ("an appearance with a turned /Matrix and a /BBox off its origin", annotation_matrix),
    "annot-oc-off": ("a printing annotation on a layer that is off", annotation_layer_off),
    "contents-shared-names": ("a shared /Contents part draws /Im0, bound differently by each page",
                              contents_names),
    "contents-cm": ("a shared part changes the matrix without q",
                    lambda d: contents_orders(d, "0.5 0 0 0.5 0 0 cm 1 0 0 rg 20 20 40 40 re f",
                                              ["0 0 1 rg 100 100 60 60 re f", "0 g 200 200 60 60 re f"])),
    "contents-clip": ("a shared part sets a clip without q",
                      lambda d: contents_orders(d, "20 20 100 100 re W n",
                                                ["1 0 0 rg 0 0 200 200 re f", "0 0 1 rg 50 50 150 150 re f"])),
    "contents-text-state": ("a shared part sets the font and spacing outside BT",
                            lambda d: contents_orders(d, "/F1 40 Tf 10 Tc 1 0 0 rg",
                                                      ["BT 20 20 Td (Ab) Tj ET", "BT 20 120 Td (Cd) Tj ET"])),
    "t3-direct-res-differ": ("pages whose direct /Resources differ only deep inside a direct value",
                             type3_direct_resources_differ),
    "ei-in-data-form": ("an inline image whose data holds EI, in a form without resources",
                        lambda d: inline_image_hiding_ei(d, "form")),
    "ei-in-data-glyph": ("the same in a glyph of a Type 3 font without resources",
                         lambda d: inline_image_hiding_ei(d, "glyph")),
    "nores-inherit-levels": ("a Type 3 font and a form without resources on pages inheriting /Im0 from "
                             "two levels", lambda d: tree_levels(d, "", "", "")),
    "nores-inherit-and-own": ("the same, the third page binding /Im0 to green itself",
                              lambda d: tree_levels(d, "", "", "<< /XObject << /Im0 %d 0 R /B %%d 0 R >> "
                                                    "/Font << /T %%d 0 R >> >>" % image(d, GREEN))),
    "direct-t3-in-pattern": ("a direct Type 3 font without resources in a pattern's /Font",
                             direct_type3_in_pattern),
    "t3-nores-shading": ("a glyph without resources paints /Sh0, bound by the page (red) and a form (blue)",
                         lambda d: glyph_nores_paints(d, "q 0 0 1000 1000 re W n /Sh0 sh Q",
                                                      "/Shading << /Sh0 %s >>" % shading(RED),
                                                      "/Shading << /Sh0 %s >>" % shading(BLUE))),
    "t3-nores-pattern": ("a glyph without resources fills with /P0, bound by the page and a form",
                         lambda d: glyph_nores_paints(
                             d, "/Pattern cs /P0 scn 0 0 1000 1000 re f",
                             "/Pattern << /P0 %d 0 R >>" % tiling(d, "q 20 0 0 20 0 0 cm /I Do Q", xo(I=image(d, RED))),
                             "/Pattern << /P0 %d 0 R >>" % tiling(d, "q 20 0 0 20 0 0 cm /I Do Q",
                                                                 xo(I=image(d, BLUE))))),
    "t3-nores-gs-cs": ("a glyph without resources sets /G gs and /CS cs, bound by the page and a form",
                       lambda d: glyph_nores_paints(
                           d, "/G gs /CS cs 0 sc 0 0 1000 1000 re f",
                           "/ExtGState << /G << /ca 1 >> >> /ColorSpace << /CS [/Indexed /DeviceRGB 0 <ff0000>] >>",
                           "/ExtGState << /G << /ca 0.3 >> >> /ColorSpace << /CS [/Indexed /DeviceRGB 0 <0000ff>] >>")),
    "t3-nores-smask": ("a glyph without resources sets a soft mask whose group has no resources",
                       glyph_nores_smask),
    "a85-ei-glyph": ("an ASCII85 inline image holding \" EI Q q\" in a glyph without resources, then /Im0",
                     lambda d: filtered_inline_then_name(d, a85_hiding_ei(), "glyph")),
    "a85-ei-form": ("the same in a form without resources drawn from a form and the page",
                    lambda d: filtered_inline_then_name(d, a85_hiding_ei(), "form")),
    "rl-ei-glyph": ("a RunLength inline image holding \" EI Q \" in a glyph without resources, then /Im0",
                    lambda d: filtered_inline_then_name(d, rl_hiding_ei(), "glyph")),
    "rl-ei-form": ("the same in a form without resources", lambda d: filtered_inline_then_name(d, rl_hiding_ei(), "form")),
    "lzw-ei-glyph": ("an LZW inline image holding \" EI Q \" in a glyph without resources, then /Im0",
                     lambda d: filtered_inline_then_name(d, lzw_hiding_ei(), "glyph")),
    "lzw-ei-form": ("the same in a form without resources",
                    lambda d: filtered_inline_then_name(d, lzw_hiding_ei(), "form")),
    "annot-ap-is-contents": ("an appearance without resources is also the page's content stream",
                             lambda d: appearance_is_contents(d, False)),
    "annot-ap-is-part": ("an appearance without resources is also a /Contents part two pages share",
                         lambda d: appearance_is_contents(d, True)),
    "names-escaped-page": ("content names /Im#30 and /Im1, resources /Im0 and /I#6d1",
                           lambda d: escaped_names(d, "page")),
    "names-escaped-form": ("the same in a form without resources", lambda d: escaped_names(d, "form")),
    "names-escaped-glyph": ("the same in a glyph without resources", lambda d: escaped_names(d, "glyph")),
    "form-glyph-cycle": ("a form without resources shows a glyph without resources that draws the form",
                         form_glyph_cycle),
    "contents-gs": ("a shared part sets an ExtGState (alpha) without q",
                    lambda d: contents_state_ops(d, "/G0 gs")),
    "contents-width": ("a shared part sets the line width and dash without q",
                       lambda d: contents_state_ops(d, "30 w [20 20] 0 d 1 J")),
    "contents-tr": ("a shared part sets text render mode 1 and rise without q",
                    lambda d: contents_state_ops(d, "1 Tr 20 Ts 90 Tz")),
    "contents-comment": ("a shared part ends in a comment, no end of line",
                         lambda d: contents_state_ops(d, "% shared part")),
    "contents-bx": ("a shared part opens BX and draws with an unknown operator",
                    lambda d: contents_state_ops(d, "BX 1 2 zz")),
    "contents-one-element": ("pages whose /Contents is a one-element array, /Im0 bound per page",
                             single_part_arrays),
    "res-key-orders": ("direct /Resources alike but for key order, and ones naming other objects",
                       reordered_keys),
    "t3-nores-shared-font-dict": ("pages share a /Font object with a glyph without resources; /Im0 differs",
                                  glyph_nores_shared_font_dict),
    "annot-nores-t3-nores": ("a shared appearance without resources shows a glyph without resources, two pages",
                             appearance_nores_glyph_nores),
    "smask-nores-two-pages": ("a shared soft mask whose group has no resources, /ImW bound per page",
                              smask_nores_two_pages),
    "contents-hidden-colour": ("a shared part's colour change hidden from the tokenizer by an inline image",
                               lambda d: contents_hidden_state(d, "1 0 0 rg")),
    "contents-hidden-q": ("a shared part's q and matrix hidden the same way, closed by own parts",
                          lambda d: contents_hidden_state(d, "q q 0.5 0 0 0.5 0 0 cm 1 0 0 rg")),
    "contents-hidden-width": ("a shared part's render mode, width and colour hidden the same way",
                           lambda d: contents_hidden_state(d, "2 Tr 30 w 0 1 0 RG")),
}

# ---- look cases: the state a shared /Contents part finds --------------------------------
# A shared part is drawn as a form only where that draws what joining draws: a form's
# box and its patterns are taken in the matrix in force at its Do (its box is then the
# page's in that matrix; its patterns join it), and Ghostscript draws a form under a
# soft mask otherwise than the same content joined.

FOOTER = "q 0 0 1 rg 20 20 160 40 re f Q"
LOW_BAND = "q 0 0 1 rg 20 250 160 100 re f Q"  # above the page until the matrix before it moves it


def before_shared_part(doc, before, part=FOOTER, after="", shared_before=False, more=None):
    """Three pages whose /Contents are [before S after], S the shared part `part` (a list
    `before` or `after` is that many streams); with `shared_before` every page lists one
    `before` stream. Page 4 lists S and a green square of its own. The pages hand down
    /F1, /G0 (fill alpha 0.4), /SM (a soft mask, the right half grey), /BM (multiply),
    /SN (no soft mask, fill alpha 0.6), /TR (an inverting transfer function), /FT (/F1
    at 30 points), /P0 (a red tiling) and /L1, a layer that is off; `more(doc)` gives
    further entries by category ("/XObject": "/A 5 0 R", ...), and under "annots" the
    page entries of the first three pages' annotations."""
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    mask = form(doc, "1 g 0 0 100 200 re f 0.5 g 100 0 100 200 re f", "<< >>",
                " /Group << /S /Transparency /CS /DeviceRGB >>")
    layer = doc.add("<< /Type /OCG /Name (Off) >>")
    cell = tiling(doc, "1 0 0 rg 0 0 10 10 re f 0 0 1 rg 10 10 10 10 re f")
    extra = more(doc) if more else {}
    s = doc.flate("", part)
    befores = before if isinstance(before, list) else [before]
    afters = after if isinstance(after, list) else ([after] if after else [])
    ones = [doc.flate("", b) for b in befores]
    pages = []
    for _ in range(3):
        parts = (ones if shared_before else [doc.flate("", b) for b in befores]) + [s] + [doc.flate("", a) for a in afters]
        pages.append(page(None, "[%s]" % " ".join("%d 0 R" % p for p in parts), extra.get("annots", "")))
    pages.append(page(None, "[%d 0 R %d 0 R]" % (s, doc.flate("", "0 1 0 rg 150 150 30 30 re f"))))
    return doc.pages(pages, node_entries=" /Resources << /Font << /F1 %d 0 R %s >> /ExtGState << /G0 << /ca 0.4 >> /BM << /BM /Multiply >>"
                     " /SM << /SMask << /S /Luminosity /G %d 0 R >> >> /SN << /SMask /None /ca 0.6 >>"
                     " /TR << /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >> >> /FT << /Font [%d 0 R 30] >> %s >>"
                     " /Pattern << /P0 %d 0 R %s >> /Properties << /L1 %d 0 R >> /XObject << %s >> /Shading << %s >> >>"
                     % (font, extra.get("/Font", ""), mask, font, extra.get("/ExtGState", ""), cell,
                        extra.get("/Pattern", ""), layer, extra.get("/XObject", ""), extra.get("/Shading", "")),
                     catalog_entries=" /OCProperties << /OCGs [%d 0 R] /D << /OFF [%d 0 R] >> >>" % (layer, layer))


def content_dictionary_oc(doc, listed):
    """A blue band drawn by a content stream whose dictionary holds /OC naming a layer
    that is off, which readers of content streams ignore: a part two pages list
    ("part"), the whole content of two pages ("whole") or one page's ("single")."""
    layer = doc.add("<< /Type /OCG /Name (Off) >>")
    s = doc.flate("/OC %d 0 R" % layer, FOOTER)
    own = doc.flate("", "1 0 0 rg 150 150 30 30 re f")
    contents = {"part": "[%d 0 R %d 0 R]" % (own, s), "whole": "%d 0 R" % s, "single": "%d 0 R" % s}[listed]
    return doc.pages([page(None, contents)] * (1 if listed == "single" else 2),
                     catalog_entries=" /OCProperties << /OCGs [%d 0 R] /D << /OFF [%d 0 R] >> >>" % (layer, layer))


LOOKS.update({
    "contents-dict-oc-part": ("a shared part whose stream dictionary holds /OC (layer off)",
                              lambda d: content_dictionary_oc(d, "part")),
    "contents-dict-oc-whole": ("the same, the whole content of two pages", lambda d: content_dictionary_oc(d, "whole")),
    "contents-dict-oc-single": ("the same, one page's only content stream", lambda d: content_dictionary_oc(d, "single")),
    "before-part-flip": ("a part drawn after q and a flipping, scaling cm, closed by the part after it",
                         lambda d: before_shared_part(d, "q 0.5 0 0 -0.5 0 200 cm 1 0 0 rg 10 10 60 60 re f",
                                                      LOW_BAND, "Q")),
    "before-part-scale": ("a part drawn after a scaling cm", lambda d: before_shared_part(d, "0.5 0 0 0.5 0 0 cm", LOW_BAND)),
    "before-part-move": ("a part drawn after a translating cm", lambda d: before_shared_part(d, "1 0 0 1 0 -200 cm", LOW_BAND)),
    "before-part-turn": ("a part drawn after a cm turning a quarter",
                         lambda d: before_shared_part(d, "0 1 -1 0 400 0 cm", LOW_BAND)),
    "before-part-q-cm": ("a part drawn after an unclosed q ... cm",
                         lambda d: before_shared_part(d, "q 1 0 0 1 0 -200 cm", LOW_BAND, "Q")),
    "before-part-shared-cm": ("a part drawn after a shared part that opens q and sets cm",
                              lambda d: before_shared_part(d, "q 0.5 0 0 0.5 0 0 cm", LOW_BAND, "Q", True)),
    "before-part-clip": ("a part drawn after a clip (W n)",
                         lambda d: before_shared_part(d, "0 0 100 100 re W n 0 1 0 rg 0 0 200 200 re f")),
    "before-part-pattern": ("a part fills with a pattern colour set before it",
                            lambda d: before_shared_part(d, "/Pattern cs /P0 scn", "20 20 160 60 re f")),
    "before-part-width": ("a part strokes with the width and dash set before it",
                          lambda d: before_shared_part(d, "12 w [10 5] 0 d 1 0 0 RG", "20 20 m 180 180 l S")),
    "before-part-font": ("a part shows text in the font, spacing and render mode set before it",
                         lambda d: before_shared_part(d, "/F1 30 Tf 6 Tc 1 Tr", "BT 10 20 Td (Foot) Tj ET")),
    "before-part-gs": ("a part fills under an alpha set before it", lambda d: before_shared_part(d, "/G0 gs")),
    "before-part-smask": ("a part fills under a soft mask set before it", lambda d: before_shared_part(d, "/SM gs")),
    "before-part-blend": ("a part fills in multiply blend mode over yellow",
                          lambda d: before_shared_part(d, "1 1 0 rg 0 0 200 200 re f /BM gs")),
    "before-part-wrapped": ("a part drawn after own content that turns the matrix inside q ... Q",
                            lambda d: before_shared_part(d, "q 0.5 0 0 -0.5 0 200 cm 1 0 0 rg 10 10 60 60 re f Q")),
    "before-part-open-q": ("a part drawn inside a q left open, a cm only in a closed one",
                           lambda d: before_shared_part(d, "q q 0.5 0 0 0.5 0 0 cm Q", after="Q")),
    "before-part-layer-off": ("a part drawn inside marked content of a layer that is off",
                              lambda d: before_shared_part(d, "/OC /L1 BDC", after="EMC 0 1 0 rg 150 150 30 30 re f")),
    "before-part-bx": ("a part drawn inside BX ... EX", lambda d: before_shared_part(d, "BX", after="EX")),
    "before-part-rotate": ("a part drawn after a cm turning 30 degrees",
                           lambda d: before_shared_part(d, "0.866 0.5 -0.5 0.866 120 -180 cm", LOW_BAND)),
    "before-part-skew": ("a part drawn after a skewing cm",
                         lambda d: before_shared_part(d, "1 0.4 -0.6 1 150 -220 cm", LOW_BAND)),
    "before-part-nested-cm": ("a part drawn after q cm q cm Q, the outer q closed by the part after it",
                              lambda d: before_shared_part(d, "q 0.5 0 0 0.5 0 0 cm q 1 0 0 1 300 300 cm Q",
                                                           LOW_BAND, "Q")),
    "before-part-cm-in-part": ("a part that moves the matrix inside its own q ... Q, after a scaling cm",
                               lambda d: before_shared_part(d, "0.5 0 0 0.5 0 0 cm",
                                                            "q 1 0 0 1 0 -100 cm 0 0 1 rg 20 300 160 40 re f Q")),
    "before-part-flat-cm": ("a part drawn after a cm that flattens everything",
                            lambda d: before_shared_part(d, "0 0 0 0 0 0 cm")),
    "before-part-text-matrix": ("a part drawn after a text object that sets Tm",
                                lambda d: before_shared_part(d, "BT 2 0 0 2 50 50 Tm /F1 12 Tf (T) Tj ET")),
    "before-part-cm-pattern": ("a part that fills with a pattern of its own, after a moving cm",
                               lambda d: before_shared_part(d, "1 0 0 1 3 3 cm",
                                                            "q /Pattern cs /P0 scn 20 20 160 60 re f Q")),
    "before-part-pattern-cm": ("a part fills with a pattern colour set before a scaling cm",
                               lambda d: before_shared_part(d, "/Pattern cs /P0 scn 2 0 0 2 0 0 cm",
                                                            "20 20 160 60 re f")),
    "before-part-glued-cm": ("a part drawn after a scaling cm glued to its last number (0cm)",
                             lambda d: before_shared_part(d, "0.5 0 0 0.5 0 0cm 0 1 0 rg", LOW_BAND)),
    "before-part-smask-none": ("a part fills under /SMask /None and an alpha", lambda d: before_shared_part(d, "/SM gs /SN gs")),
    "before-part-transfer": ("a part fills under an inverting transfer function", lambda d: before_shared_part(d, "/TR gs")),
    "before-part-gs-font": ("a part shows text in a font an ExtGState sets",
                            lambda d: before_shared_part(d, "/FT gs", "BT 10 20 Td (Foot) Tj ET")),
    "before-part-gs-missing": ("a part drawn after a gs naming no ExtGState of the page",
                               lambda d: before_shared_part(d, "/Nothing gs")),
    "before-part-gs-cm": ("a part drawn after an alpha and a scaling cm",
                          lambda d: before_shared_part(d, "/G0 gs 0.5 0 0 0.5 0 0 cm", LOW_BAND)),
    "before-part-calls-part1": ("own content before the part calls /Part1, a name the page does not have",
                                lambda d: before_shared_part(d, "q 1 0 0 1 0 100 cm /Part1 Do Q")),
    "after-part-calls-part1": ("own content after the part calls /Part1, /Part1_ and /Part1__, none the page's",
                               lambda d: before_shared_part(d, "", after="q 1 0 0 1 0 100 cm /Part1 Do /Part1_ Do"
                                                            " /P#61rt1__ Do Q")),
    "part-calls-part1": ("the part itself calls /Part1, a name the page does not have",
                         lambda d: before_shared_part(d, "1 0 0 rg 150 150 40 40 re f",
                                                      FOOTER + " q 1 0 0 1 0 100 cm /Part1 Do Q")),
})


# ---- look cases: content drawing with the page's resources, and a part nothing follows -----
# The forms of shared parts are named in the page's resources, where content without
# resources of its own (a form, a tiling, a glyph, a soft mask's group, an appearance)
# looks names up too: a name it calls that the page lacks must stay unbound.

CALLS = "q 1 0 0 1 0 100 cm /Part1 Do /Part1_ Do Q"


def calling(where):
    """Entries for before_shared_part's `more`: content without resources that calls
    /Part1 and /Part1_, names the page lacks, `where`: a form /C, a tiling /PC, a
    Type 3 font /T3, an ExtGState /SC whose soft mask's group, or an annotation's
    appearance."""
    def more(doc):
        if where == "form":
            return {"/XObject": "/C %d 0 R" % form(doc, CALLS)}
        if where == "pattern":
            return {"/Pattern": "/PC %d 0 R" % tiling(doc, CALLS, step=200)}
        if where == "glyph":
            return {"/Font": "/T3 %d 0 R" % type3(doc, "q 1000 0 0 1000 0 0 cm " + CALLS + " Q")}
        if where == "smask":
            group = form(doc, "1 g 0 0 200 200 re f 0 g " + CALLS, extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
            return {"/ExtGState": "/SC << /SMask << /S /Luminosity /G %d 0 R >> >>" % group}
        return {"annots": " /Annots [%d 0 R]" % square_annot(doc, ap_form(doc, CALLS, size=200), 0, 0, 200)}
    return more


TEXT_CLIP = "BT 10 100 Td (Clip) Tj ET"  # shows text: a clip where the render mode clips
ALL_BLUE = "0 0 1 rg 0 0 200 200 re f"

LOOKS.update({
    "part-name-in-form-nores": ("a form without resources the page draws calls /Part1, a name the page lacks",
                                lambda d: before_shared_part(d, "/C Do", more=calling("form"))),
    "part-name-in-pattern-nores": ("a tiling without resources the page fills with calls /Part1",
                                   lambda d: before_shared_part(d, "q /Pattern cs /PC scn 0 0 200 200 re f Q",
                                                                more=calling("pattern"))),
    "part-name-in-glyph-nores": ("a Type 3 glyph without resources calls /Part1",
                                 lambda d: before_shared_part(d, "BT /T3 1 Tf 0 0 Td (a) Tj ET", more=calling("glyph"))),
    "part-name-in-smask-nores": ("a soft mask's group without resources calls /Part1",
                                 lambda d: before_shared_part(d, "q /SC gs 1 0 0 rg 0 0 200 200 re f Q",
                                                              more=calling("smask"))),
    "part-name-in-appearance-nores": ("an appearance without resources calls /Part1",
                                      lambda d: before_shared_part(d, "1 0 0 rg 150 150 40 40 re f",
                                                                   more=calling("appearance"))),
    "last-part-leaves-font": ("the last part leaves the font and its size set",
                              lambda d: before_shared_part(d, "BT /F1 12 Tf 10 100 Td (own) Tj ET",
                                                           "BT /F1 24 Tf 10 150 Td (S) Tj ET")),
    "last-part-leaves-q-clip": ("the last part leaves q, a matrix and a clip open",
                                lambda d: before_shared_part(d, "q 0.5 0 0 0.5 0 0 cm 1 0 0 rg 0 0 200 200 re f",
                                                             "q 1 0 0 1 50 50 cm 0 0 100 100 re W n " + ALL_BLUE)),
    "last-part-extra-Q": ("the last part closes a q the page opened",
                          lambda d: before_shared_part(d, "q 0.5 0 0 0.5 0 0 cm 1 0 0 rg 0 0 200 200 re f",
                                                       "Q 0 0 1 rg 10 10 100 30 re f")),
    "last-part-layer-open": ("the last part leaves a layer that is off open",
                             lambda d: before_shared_part(d, "1 0 0 rg 150 150 40 40 re f",
                                                          "/OC /L1 BDC " + ALL_BLUE)),
    "last-part-text-open": ("the last part leaves a text object open",
                            lambda d: before_shared_part(d, "1 0 0 rg 150 150 40 40 re f",
                                                         "BT /F1 24 Tf 10 10 Td (open) Tj")),
    # matrices before the part
    "before-part-several-cm": ("a part after several cm in a row",
                               lambda d: before_shared_part(d, "2 0 0 2 0 0 cm 1 0 0 1 -10 -10 cm 0.25 0 0 0.25 0 0 cm",
                                                            LOW_BAND)),
    "before-part-mirror-y": ("a part after a cm mirroring top to bottom",
                             lambda d: before_shared_part(d, "1 0 0 -1 0 200 cm")),
    "before-part-tiny-scale": ("a part after a cm scaling by 1/1000",
                               lambda d: before_shared_part(d, "0.001 0 0 0.001 0 0 cm",
                                                            "q 0 0 1 rg 20000 20000 160000 40000 re f Q")),
    "before-part-tinier-scale": ("a part after a cm scaling by 1/100000 (past the box's range)",
                                 lambda d: before_shared_part(d, "0.00001 0 0 0.00001 0 0 cm",
                                                              "q 0 0 1 rg 2000000 2000000 16000000 4000000 re f Q")),
    "before-part-huge-scale": ("a part after a cm scaling by 1000",
                               lambda d: before_shared_part(d, "1000 0 0 1000 0 0 cm",
                                                            "q 0 0 1 rg 0.02 0.02 0.16 0.04 re f Q")),
    "before-part-near-singular": ("a part after a cm that nearly flattens",
                                  lambda d: before_shared_part(d, "1 1 1 1.01 0 0 cm", "q 0 0 1 rg -100 -100 200 120 re f Q")),
    "before-part-cm-in-text": ("a part after a cm inside BT ... ET",
                               lambda d: before_shared_part(d, "BT 0.5 0 0 0.5 0 0 cm ET", LOW_BAND)),
    "before-part-cm-split": ("a part after a cm whose operands are split over two streams",
                             lambda d: before_shared_part(d, ["0.5 0 0", "0.5 0 0 cm"], LOW_BAND)),
    "before-part-extra-Q": ("a part after a Q more than q, then a cm",
                            lambda d: before_shared_part(d, "0.5 0 0 0.5 0 0 cm Q 1 0 0 1 0 -100 cm", LOW_BAND)),
    "before-part-q-across-parts": ("a part after q cm q in one stream and Q in the next, closed after it",
                                   lambda d: before_shared_part(d, ["q 0.5 0 0 0.5 0 0 cm q 2 0 0 2 0 0 cm", "Q"],
                                                                LOW_BAND, "Q")),
    # states before it
    "before-part-line-gs": ("a part strokes with a width, dash and cap an ExtGState sets",
                            lambda d: before_shared_part(d, "/LW gs 1 0 0 RG", "20 20 m 180 180 l S",
                                                         more=lambda doc: {"/ExtGState": "/LW << /LW 12 /D [[20 10] 0] /LC 1 >>"})),
    "before-part-stroke-alpha": ("a part strokes under a stroke alpha and fills under a fill alpha",
                                 lambda d: before_shared_part(d, "/CA gs 1 0 0 RG 20 w",
                                                              "20 20 m 180 180 l S 0 0 1 rg 20 100 160 40 re f",
                                                              more=lambda doc: {"/ExtGState": "/CA << /CA 0.3 /ca 0.5 >>"})),
    "before-part-smask-indirect": ("a part fills under a soft mask, its ExtGState and mask indirect",
                                   lambda d: before_shared_part(d, "/SI gs", more=lambda doc: {
                                       "/ExtGState": "/SI %d 0 R" % doc.add("<< /SMask %d 0 R >>" % doc.add(
                                           "<< /S /Luminosity /G %d 0 R >>" % form(
                                               doc, "1 g 0 0 100 200 re f 0.5 g 100 0 100 200 re f", "<< >>",
                                               " /Group << /S /Transparency /CS /DeviceRGB >>")))})),
    "before-part-text-state": ("a part shows text under Tz, TL and Ts set before it",
                               lambda d: before_shared_part(d, "/F1 30 Tf 50 Tz 40 TL 10 Ts",
                                                            "BT 10 100 Td (Foot) Tj T* (x) Tj ET")),
    "before-part-text-clip": ("a part drawn inside a text clip (Tr 7) set before it",
                              lambda d: before_shared_part(d, "BT /F1 80 Tf 7 Tr 10 20 Td (Clip) Tj ET", ALL_BLUE)),
    "part-text-clips-after": ("a part shows text under Tr 7 set before it; the page fills after it",
                              lambda d: before_shared_part(d, "/F1 60 Tf 7 Tr", TEXT_CLIP, ALL_BLUE)),
    "part-text-clips-after-q": ("the same, Tr 7 set in a q the page closes after the part",
                                lambda d: before_shared_part(d, "q /F1 60 Tf 7 Tr", TEXT_CLIP, ["Q", ALL_BLUE])),
    "part-text-fill-mode": ("a part shows text under Tr 1 set before it; the page fills after it",
                            lambda d: before_shared_part(d, "/F1 60 Tf 1 Tr", TEXT_CLIP, ALL_BLUE)),
    "part-text-clip-last": ("a part shows text under Tr 5 set before it, nothing after it",
                            lambda d: before_shared_part(d, "/F1 60 Tf 5 Tr 1 0 0 RG", TEXT_CLIP)),
    "part-sh": ("a part paints a shading with sh, after a scaling cm",
                lambda d: before_shared_part(d, "0.5 0 0 0.5 0 0 cm", "q 0 0 400 400 re W n /Sh sh Q",
                                             more=lambda doc: {"/Shading": "/Sh << /ShadingType 2 /ColorSpace"
                                                               " /DeviceRGB /Coords [0 0 400 0] /Function"
                                                               " << /FunctionType 2 /Domain [0 1] /C0 [1 0 0]"
                                                               " /C1 [0 0 1] /N 1 >> >>"})),
    "before-part-marked-split": ("marked content opened before a part and closed in the stream after it",
                                 lambda d: before_shared_part(d, "/Span <</MCID 0>> BDC", after="EMC")),
    "before-part-glued-gs": ("a part after /G0gs (one name, no operator)", lambda d: before_shared_part(d, "/G0gs 0 1 0 rg")),
    "before-part-glued-q": ("a part after q1 0 0 1 5 5 cm (an unknown operator)",
                            lambda d: before_shared_part(d, "q1 0 0 1 50 50 cm", LOW_BAND)),
    "before-part-comment": ("a part after a comment holding Q and cm, ending its stream",
                            lambda d: before_shared_part(d, "0.5 0 0 0.5 0 0 cm % Q 2 0 0 2 0 0 cm", LOW_BAND)),
    "before-part-string-ops": ("a part after strings holding parens, escapes, cm and Q",
                               lambda d: before_shared_part(d, r"BT /F1 12 Tf 10 180 Td (a\) Q 2 0 0 2 0 0 cm \() Tj"
                                                            r" (b (Q) cm) Tj (c\\) Tj <51> Tj ET 0.5 0 0 0.5 0 0 cm", LOW_BAND)),
    "before-part-inline-image": ("a part after an inline image",
                                 lambda d: before_shared_part(d, "q 40 0 0 40 10 10 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x7f\x20 EI Q")),
    "part-names-copier-like": ("content calls /Part0, /Part2, /Fm0 and /Im0, names the page lacks",
                               lambda d: before_shared_part(d, "q 1 0 0 1 0 100 cm /Part0 Do /Part2 Do /Fm0 Do /Im0 Do Q")),
})


# ---- look cases: copies known by what their names draw (probe) ------------------------------
# Pages whose resources differ in or beside what a shared appearance, a direct
# Type 3 font or content without resources looks up.


def two_pages_stamp(doc, ap, bindings, extra_page="", annots_per_page=1):
    """Two or more pages, each binding /Im0 to its colour of `bindings`, each showing
    stamp appearance `ap` (`annots_per_page` times)."""
    content = "%d 0 R" % doc.flate("", "0 1 0 rg 5 5 10 10 re f")
    pages = []
    for c in bindings:
        annots = " ".join("%d 0 R" % square_annot(doc, ap, 20 + 90 * k, 80) for k in range(annots_per_page))
        pages.append(page(xo(Im0=c)[:-2] + extra_page + " >>", content, " /Annots [%s]" % annots))
    return doc.pages(pages)


def stamp_odd_resources(doc, resources):
    """A stamp whose appearance's /Resources is `resources` (null, a number, a missing
    object; None for none) drawing /Im0, on pages binding /Im0 red and blue."""
    entries = "/Type /XObject /Subtype /Form /BBox [0 0 40 40]"
    if resources is not None:
        entries += " /Resources " + resources
    ap = doc.flate(entries, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    return two_pages_stamp(doc, ap, (image(doc, RED), image(doc, BLUE)))


def stamp_twice_on_page(doc):
    """One appearance without resources shown twice on each of two pages."""
    ap = ap_form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    return two_pages_stamp(doc, ap, (image(doc, RED), image(doc, BLUE)), annots_per_page=2)


def stamp_on_pages_without_resources(doc, own):
    """A stamp without resources naming /Im0, shown on a page binding it (red) and on
    one without any resources (`own`: its /Resources is 5; None: absent)."""
    red = image(doc, RED)
    ap = ap_form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q 0 0 1 rg 0 0 10 10 re f")
    content = "%d 0 R" % doc.flate("", "0 1 0 rg 5 5 10 10 re f")
    return doc.pages([page(xo(Im0=red), content, " /Annots [%d 0 R]" % square_annot(doc, ap, 80, 80)),
                      "/MediaBox [0 0 200 200] /Contents %s%s /Annots [%d 0 R]" % (
                          content, " /Resources " + own if own else "", square_annot(doc, ap, 80, 80))])


def stamp_unreadable(doc):
    """A stamp without resources whose content cannot be read to its end (it may use
    any name), on pages binding /Im0 red and blue."""
    ap = doc.stream("/Type /XObject /Subtype /Form /BBox [0 0 40 40]",
                    b"BI /W 1 /H 1 /CS /G /BPC 8 ID \x80 EI x1 ) q 40 0 0 40 0 0 cm /Im0 Do Q")
    return two_pages_stamp(doc, ap, (image(doc, RED), image(doc, BLUE)))


def stamp_states_pages(doc):
    """Check boxes on two pages share one /N dictionary of states without resources
    (/On and /Off both draw /Im0, the latter with a frame); the pages bind /Im0 red
    and blue, one box picks /On, the other /Off."""
    on = ap_form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    off = ap_form(doc, "q 30 0 0 30 5 5 cm /Im0 Do Q 0 g 2 w 1 1 38 38 re S")
    states = doc.add("<< /On %d 0 R /Off %d 0 R >>" % (on, off))
    content = "%d 0 R" % doc.flate("", "0 1 0 rg 5 5 10 10 re f")
    widgets, pages = [], []
    for k, (c, state) in enumerate(((image(doc, RED), "/On"), (image(doc, BLUE), "/Off"),
                                    (image(doc, GREEN), "/On"))):
        w = doc.add("<< /Type /Annot /Subtype /Widget /FT /Btn /T (b%d) /V %s /AS %s /F 4 /Rect [80 80 120 120]"
                    " /AP << /N %d 0 R >> >>" % (k, state, state, states))
        widgets.append(w)
        pages.append(page(xo(Im0=c), content, " /Annots [%d 0 R]" % w))
    return doc.pages(pages, catalog_entries=" /AcroForm << /Fields [%s] >>" % " ".join("%d 0 R" % w for w in widgets))


def widget_dr_pages(doc):
    """A text field's appearance without resources shows /Helv (the form's /DR binds
    it) and draws /Im0, which pages bind red and blue; the widget is on both."""
    helv = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    ap = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 100 60]",
                   "q 100 0 0 30 0 0 cm /Im0 Do Q /Tx BMC BT /Helv 24 Tf 0 g 5 35 Td (Hi) Tj ET EMC")
    content = "%d 0 R" % doc.flate("", "0 1 0 rg 5 5 10 10 re f")
    widgets, pages = [], []
    for k, c in enumerate((image(doc, RED), image(doc, BLUE))):
        w = doc.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f%d) /V (Hi) /F 4 /Rect [50 70 150 130]"
                    " /DA (/Helv 24 Tf 0 g) /AP << /N %d 0 R >> >>" % (k, ap))
        widgets.append(w)
        pages.append(page(xo(Im0=c), content, " /Annots [%d 0 R]" % w))
    return doc.pages(pages, catalog_entries=" /AcroForm << /Fields [%s] /DR << /Font << /Helv %d 0 R >> >> >>"
                     % (" ".join("%d 0 R" % w for w in widgets), helv))


DR_NAMES = {
    "Font": ("BT /N0 80 Tf 0 0 Td (a) Tj ET", lambda doc: "%d 0 R" % type3(doc, "1 0 0 rg 0 0 1000 1000 re f")),
    "XObject": ("q 80 0 0 80 0 0 cm /N0 Do Q", lambda doc: "%d 0 R" % image(doc, RED)),
    "ExtGState": ("/N0 gs 1 0 0 rg 0 0 80 80 re f", lambda doc: "<< /ca 0.3 >>"),
    "ColorSpace": ("/N0 cs 1 sc 0 0 80 80 re f", lambda doc: "[/Indexed /DeviceRGB 1 <0000ffff0000>]"),
    "Pattern": ("/Pattern cs /N0 scn 0 0 80 80 re f",
                lambda doc: "%d 0 R" % tiling(doc, "1 0 0 rg 0 0 10 10 re f", "<< >>", 10)),
    "Shading": ("q 0 0 80 80 re W n /N0 sh Q", lambda doc: "%d 0 R" % doc.add(shading(RED))),
    "Properties": ("/OC /N0 BDC 1 0 0 rg 0 0 80 80 re f EMC",
                   lambda doc: "%d 0 R" % doc.add("<< /Type /OCG /Name (Off) >>")),
}


def widget_dr_only(doc, category, page_res):
    """A text field whose appearance, without resources, fills its box through /N0
    of `category`, which only the form's /DR binds; the page's /Resources is
    `page_res` (None for none). Readers draw nothing there."""
    content, value = DR_NAMES[category]
    bound = value(doc)
    ap = ap_form(doc, content, size=80)
    w = doc.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /F 4 /Rect [60 60 140 140]"
                " /DA (/Helv 0 Tf 0 g) /AP << /N %d 0 R >> >>" % ap)
    extra = ""
    if category == "Properties":
        extra = " /OCProperties << /OCGs [%s] /D << /OFF [%s] >> >>" % (bound, bound)
    return doc.pages([page(page_res, "%d 0 R" % doc.flate("", "0 0 1 rg 5 5 10 10 re f"), " /Annots [%d 0 R]" % w)],
                     catalog_entries=" /AcroForm << /Fields [%d 0 R] /DR << /%s << /N0 %s >> >> >>%s"
                     % (w, category, bound, extra))


def glyph_name_on_some_pages(doc):
    """A Type 3 font without resources whose glyph draws /Im0 after 200 font names;
    pages 1 and 3 bind /Im0 red, pages 2 and 4 not at all; each page has an
    XObject of its own beside."""
    t = type3(doc, uses(200) + " " + unit_glyph())
    names = font_names(doc, 200, "/T %d 0 R" % t)
    red = image(doc, RED)
    content = "%d 0 R" % doc.flate("", shown("T", 20, 20, 160))
    return doc.pages([page("<< /Font %d 0 R /XObject << %s/Own%d %d 0 R >> >>"
                           % (names, "/Im0 %d 0 R " % red if k % 2 == 0 else "", k, image(doc, BLUE)), content)
                      for k in range(4)])


def second_level_category(doc, via):
    """A glyph of a Type 3 font without resources (or a stamp without resources) draws
    form B without resources, which sets /GS gs (alpha) and fills with /P0; the
    pages share their /Font and /XObject objects and differ only in /ExtGState
    (page 2) or /Pattern (page 3)."""
    red, blue = image(doc, RED), image(doc, BLUE)
    b = form(doc, "/GS gs /Pattern cs /P0 scn 0 0 40 40 re f")
    pr = tiling(doc, "q 20 0 0 20 0 0 cm /I Do Q", xo(I=red))
    pb = tiling(doc, "q 20 0 0 20 0 0 cm /I Do Q", xo(I=blue))
    t = type3(doc, "q 25 0 0 25 0 0 cm /B Do Q")
    fonts, xobjects = doc.add("<< /T %d 0 R >>" % t), doc.add("<< /B %d 0 R >>" % b)
    gs_full, gs_faint = doc.add("<< /GS << /ca 1 >> >>"), doc.add("<< /GS << /ca 0.3 >> >>")
    pat_red, pat_blue = doc.add("<< /P0 %d 0 R >>" % pr), doc.add("<< /P0 %d 0 R >>" % pb)
    if via == "glyph":
        content, extra = "%d 0 R" % doc.flate("", shown("T", 20, 20, 160)), ""
    else:
        content = "%d 0 R" % doc.flate("", "0 1 0 rg 5 5 10 10 re f")
        extra = " /Annots [%d 0 R]" % square_annot(doc, ap_form(doc, "/B Do"), 80, 80)
    return doc.pages([page("<< /Font %d 0 R /XObject %d 0 R /ExtGState %d 0 R /Pattern %d 0 R >>"
                           % (fonts, xobjects, g, p), content, extra)
                      for g, p in ((gs_full, pat_red), (gs_faint, pat_red), (gs_full, pat_blue), (gs_full, pat_red))])


def direct_t3_in_direct_t3(doc):
    """A direct Type 3 font with resources holds, directly, a Type 3 font without
    resources whose glyph draws /Im0; two pages write the outer font alike and bind
    /Im0 red and blue (the outer font binds none)."""
    inner = direct_type3_font(doc, "/Im0 Do", "0 0 m")
    outer_proc = doc.flate("", "1000 0 d0 " + shown("In", 0, 0, 1000))
    outer = ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
             " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
             " /FirstChar 97 /LastChar 97 /Widths [1000] /Resources << /Font << /In %s >> >> >>" % (outer_proc, inner))
    content = "%d 0 R" % doc.flate("", shown("Out", 20, 20, 160))
    return doc.pages([page("<< /Font << /Out %s >> %s >>" % (outer, xo(Im0=c)[2:-2]), content)
                      for c in (image(doc, RED), image(doc, BLUE))])


def direct_t3_pages_differ(doc):
    """Pages write one direct Type 3 font without resources alike; its glyph draws
    /Im0, bound red, blue and red again (page 3 is page 1 written again)."""
    font = direct_type3_font(doc, "/Im0 Do", "0 0 m")
    content = "%d 0 R" % doc.flate("", shown("T", 20, 20, 160))
    return doc.pages([page("<< /Font << /T %s >> %s >>" % (font, xo(Im0=c)[2:-2]), content)
                      for c in (image(doc, RED), image(doc, BLUE)) * 2])


def stamp_inherited_and_own(doc):
    """A stamp without resources on a page inheriting /Im0 (red) from the tree, and on
    one binding /Im0 to blue itself, and on one binding it red itself."""
    red, blue = image(doc, RED), image(doc, BLUE)
    ap = ap_form(doc, "q 40 0 0 40 0 0 cm /Im0 Do Q")
    content = "%d 0 R" % doc.flate("", "0 1 0 rg 5 5 10 10 re f")
    return doc.pages([page("", content, " /Annots [%d 0 R]" % square_annot(doc, ap, 80, 80)),
                      page(xo(Im0=blue), content, " /Annots [%d 0 R]" % square_annot(doc, ap, 80, 80)),
                      page(xo(Im0=red), content, " /Annots [%d 0 R]" % square_annot(doc, ap, 80, 80))],
                     " /Resources " + xo(Im0=red))


LOOKS.update({
    "probe-ap-res-null": ("a stamp whose /Resources is null, on pages binding /Im0 differently",
                          lambda d: stamp_odd_resources(d, "null")),
    "probe-ap-res-number": ("the same, /Resources a number", lambda d: stamp_odd_resources(d, "5")),
    "probe-ap-res-missing": ("the same, /Resources a missing object", lambda d: stamp_odd_resources(d, "999 0 R")),
    "probe-ap-twice-on-page": ("a stamp without resources shown twice on each of two pages",
                               stamp_twice_on_page),
    "probe-ap-page-no-res": ("a shared stamp without resources on a page without /Resources",
                             lambda d: stamp_on_pages_without_resources(d, None)),
    "probe-ap-page-res-number": ("the same, the second page's /Resources a number",
                                 lambda d: stamp_on_pages_without_resources(d, "5")),
    "probe-ap-unreadable": ("a shared stamp without resources that cannot be read, pages binding /Im0 differently",
                            stamp_unreadable),
    "probe-ap-states": ("check boxes on three pages share a dictionary of states without resources",
                        stamp_states_pages),
    "probe-widget-dr-pages": ("a field appearance without resources uses /DR's font and the pages' /Im0",
                              widget_dr_pages),
    "glyph-name-some-pages": ("a glyph without resources draws /Im0, bound on some pages only",
                              glyph_name_on_some_pages),
    "probe-glyph-2nd-level": ("a glyph draws a form without resources that uses /GS and /P0; pages differ "
                              "only there", lambda d: second_level_category(d, "glyph")),
    "probe-stamp-2nd-level": ("the same drawn by a shared stamp without resources",
                              lambda d: second_level_category(d, "stamp")),
    "probe-direct-t3-in-direct-t3": ("a direct Type 3 font without resources inside a direct one with",
                                     direct_t3_in_direct_t3),
    "probe-direct-t3-pages": ("pages write one direct Type 3 font alike and bind its glyph's /Im0 differently",
                              direct_t3_pages_differ),
    "probe-ap-inherit-own": ("a shared stamp on pages inheriting /Im0 and binding it themselves",
                             stamp_inherited_and_own),
})


# ---- cost cases: what a job takes ---------------------------------------------------------


def font_names(doc, count, more=""):
    """One /Font dictionary object of `count` names, all naming one font, and `more`."""
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    return doc.add("<< %s %s >>" % (" ".join("/F%d %d 0 R" % (i, font) for i in range(count)), more))


def uses(count):
    return " ".join("BT /F%d 1 Tf (x) Tj ET" % i for i in range(count))


def direct_fonts_sharing_widths(doc, pages):
    """Every page has its own direct font dictionary; all point at one /Widths array
    of 100,000 numbers."""
    widths = doc.add("[%s]" % " ".join(str(500 + i % 100) for i in range(100000)))
    content = "%d 0 R" % doc.flate("", "BT /F1 12 Tf 10 10 Td (x) Tj ET")
    return doc.pages([page("<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 0"
                           " /LastChar 99999 /Widths %d 0 R >> >> >>" % widths, content)] * pages)


def direct_type0_w(doc, pages):
    """One /Font object holding a direct Type 0 font whose direct descendant has a /W
    of 100,000 numbers; each page has its own direct /Resources naming it."""
    w = " ".join("%d [500]" % i for i in range(50000))
    fonts = doc.add("<< /F1 << /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /DescendantFonts"
                    " [<< /Type /Font /Subtype /CIDFontType2 /BaseFont /X /CIDSystemInfo << /Registry (Adobe)"
                    " /Ordering (Identity) /Supplement 0 >> /W [%s] >>] >> >>" % w)
    content = "%d 0 R" % doc.flate("", "BT /F1 12 Tf 10 10 Td <0001> Tj ET")
    return doc.pages([page("<< /Font %d 0 R >>" % fonts, content)] * pages)


def shared_appearance(doc, pages, with_resources):
    """Every page has its own printing annotation; all share one appearance. With
    resources it names 20,000 fonts; without, the pages' own direct /Resources do,
    and it uses 2,000 of them."""
    if with_resources:
        ap = ap_form(doc, uses(20), "<< /Font %d 0 R >>" % font_names(doc, 20000))
        res = lambda: "<< >>"
    else:
        names = font_names(doc, 2000)
        ap = ap_form(doc, uses(2000))
        res = lambda: "<< /Font %d 0 R >>" % names
    content = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    return doc.pages([page(res(), content, " /Annots [%d 0 R]" % square_annot(doc, ap, 20, 20))
                      for _ in range(pages)])


def shared_ap_own_res(doc, pages, content):
    """One printing stamp shared by every page, its appearance without resources
    drawing `content`; each page has its own direct /Resources, one entry its own."""
    ap = ap_form(doc, content)
    lines = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    return doc.pages([page("<< /Properties << /P%d << >> >> >>" % i, lines,
                           " /Annots [%d 0 R]" % square_annot(doc, ap, 20, 20)) for i in range(pages)])


def shared_big_ap_own_res(doc, pages):
    """The same, the appearance 40 MB of lines and no name."""
    data = deflate_repeated(b"0 0 m 40 40 l S\n", 40 << 20)
    ap = doc.stream("/Type /XObject /Subtype /Form /BBox [0 0 40 40] /Filter /FlateDecode", data)
    lines = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    return doc.pages([page("<< /Properties << /P%d << >> >> >>" % i, lines,
                           " /Annots [%d 0 R]" % square_annot(doc, ap, 20, 20)) for i in range(pages)])


def shared_ap_own_layers(doc, pages, bare):
    """One printing stamp shared by every page, its appearance 240 kB of lines
    (with resources, or without and drawing the page's /Im0 too: `bare`); each
    page's stamp on a layer of its own."""
    # Lines to points that do not repeat, so that copies of it would not compress away.
    points = (((i * 7919) % 4001 / 100, (i * 104729) % 3989 / 100) for i in range(12000))
    data = "q 40 0 0 40 0 0 cm /Im0 Do Q\n" + "".join("0 0 m %.2f %.2f l S\n" % p for p in points)
    red = image(doc, RED)
    ap = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 40 40]%s"
                   % ("" if bare else " /Resources " + xo(Im0=red)), data)
    lines = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    out, layers = [], []
    for i in range(pages):
        layers.append(doc.add("<< /Type /OCG /Name (L%d) >>" % i))
        annot = doc.add("<< /Type /Annot /Subtype /Square /F 4 /Rect [20 20 60 60] /OC %d 0 R /AP << /N %d 0 R >> >>"
                        % (layers[-1], ap))
        out.append(page(xo(Im0=red), lines, " /Annots [%d 0 R]" % annot))
    return doc.pages(out, catalog_entries=" /OCProperties << /OCGs [%s] /D << >> >>"
                     % " ".join("%d 0 R" % g for g in layers))


def direct_t3_in_font_object(doc, pages):
    """One /Font object of 2,000 names holding a direct Type 3 font /T without
    resources whose glyph uses them all; pages' own direct /Resources differ
    elsewhere."""
    glyph = doc.flate("", "1000 0 d0 " + uses(2000))
    font = ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
            " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
            " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % glyph)
    names = font_names(doc, 2000, "/T " + font)
    content = "%d 0 R" % doc.flate("", shown("T", 10, 10))
    return doc.pages([page("<< /Font %d 0 R /Properties << /P%d << >> >> >>" % (names, i), content)
                      for i in range(pages)])


def deep_tree(doc, depth):
    """A page tree `depth` nodes deep, a page beside each node; the root holds
    /Resources of 2,000 names, which every page inherits."""
    names = font_names(doc, 2000)
    content = doc.flate("", "BT /F1 12 Tf 10 10 Td (x) Tj ET")
    catalog = doc.reserve()
    nodes = [doc.reserve() for _ in range(depth)]
    for k, node in enumerate(nodes):
        p = doc.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 200 200] /Contents %d 0 R >>" % (node, content))
        kids = "%d 0 R" % p + (" %d 0 R" % nodes[k + 1] if k + 1 < depth else "")
        doc.set(node, "<< /Type /Pages%s /Kids [%s] /Count %d%s >>" % (
            " /Parent %d 0 R" % nodes[k - 1] if k else "", kids, depth - k,
            " /Resources << /Font %d 0 R >>" % names if k == 0 else ""))
    doc.set(catalog, "<< /Type /Catalog /Pages %d 0 R >>" % nodes[0])
    return catalog


def contents_in_orders(doc, pages):
    """Pages whose /Contents arrays hold one shared part of 20,000 lines in other
    orders: [own S own], [S S], [S own S]."""
    s = doc.flate("", "".join("%d %d m %d %d l S\n" % (i % 200, i % 190, i % 180, i % 170) for i in range(20000)))
    layouts = ["[%d 0 R {s} %d 0 R]", "[{s} {s}]", "[{s} %d 0 R {s}]"]
    out = []
    for i in range(pages):
        text = layouts[i % 3].replace("{s}", "%d 0 R" % s)
        owns = tuple(doc.flate("", "%d 0 0 rg 10 10 20 20 re f" % (i % 2)) for _ in range(text.count("%d")))
        out.append(page("<< >>", text % owns))
    return doc.pages(out)


def mixed_direct_indirect(doc, pages):
    """Half the pages name /Resources as an object, half write the same dictionary
    directly; a form without resources uses its 2,000 font names."""
    names = font_names(doc, 2000)
    b = form(doc, uses(2000))
    direct = "<< /Font %d 0 R /XObject << /B %d 0 R >> >>" % (names, b)
    shared = doc.add(direct)
    content = "%d 0 R" % doc.flate("", "/B Do")
    return doc.pages([page(direct if i % 2 else "%d 0 R" % shared, content) for i in range(pages)])


def pattern_per_page(doc, pages):
    """Pages each with their own direct /Resources; a pattern without resources whose
    cell uses their 2,000 font names."""
    names = font_names(doc, 2000)
    cell = tiling(doc, uses(2000))
    content = "%d 0 R" % doc.flate("", "/Pattern cs /P scn 0 0 50 50 re f")
    return doc.pages([page("<< /Font %d 0 R /Pattern << /P %d 0 R >> >>" % (names, cell), content)] * pages)


def form_from_three_per_page(doc, pages):
    """Pages each with their own direct /Resources draw one form B without resources
    (2,000 font names) from the page, from form A and from a Type 3 glyph with
    resources; A and the font bind the names themselves."""
    names = font_names(doc, 2000)
    b = form(doc, uses(2000))
    a = form(doc, "/B Do", "<< /Font %d 0 R /XObject << /B %d 0 R >> >>" % (names, b))
    t = type3(doc, "/B Do", "<< /Font %d 0 R /XObject << /B %d 0 R >> >>" % (names, b))
    content = "%d 0 R" % doc.flate("", "/B Do /A Do " + shown("T", 0, 0))
    fonts = font_names(doc, 2000, "/T %d 0 R" % t)
    return doc.pages([page("<< /Font %d 0 R /XObject << /A %d 0 R /B %d 0 R >> >>" % (fonts, a, b), content)]
                     * pages)


def smask_per_page(doc, pages):
    """Pages each with their own direct /Resources naming one ExtGState whose soft
    mask group has no resources and uses 2,000 font names."""
    names = font_names(doc, 2000)
    group = form(doc, uses(2000), extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
    gs = doc.add("<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group)
    content = "%d 0 R" % doc.flate("", "q /SM gs 0 0 50 50 re f Q")
    return doc.pages([page("<< /Font %d 0 R /ExtGState %d 0 R >>" % (names, gs), content)] * pages)


def type3_paths(doc, levels):
    """Type 3 fonts with resources: each glyph shows the next font under two names,
    both bound in its own resources; the last draws a line."""
    nxt = None
    for k in range(levels, 0, -1):
        if nxt is None:
            nxt = type3(doc, "0 0 m 1 1 l S", "<< >>")
        else:
            nxt = type3(doc, shown("U", 0, 0, 1) + shown("V", 0, 0, 1),
                        "<< /Font << /U %d 0 R /V %d 0 R >> >>" % (nxt, nxt))
    return one_page(doc, "<< /Font << /T %d 0 R >> >>" % nxt, shown("T", 10, 10))


def form_paths(doc, levels):
    """Forms with resources, each drawing the next under two names."""
    nxt = form(doc, "0 0 m 1 1 l S", "<< >>")
    for _ in range(levels):
        nxt = form(doc, "/U Do /V Do", xo(U=nxt, V=nxt))
    return one_page(doc, xo(T=nxt), "/T Do")


def nores_form_paths(doc, levels):
    """Forms without resources, each drawing the next under two names bound on the page."""
    nxt = form(doc, "0 0 m 1 1 l S")
    names = {}
    for k in range(levels):
        names["U%d" % k] = names["V%d" % k] = nxt
        nxt = form(doc, "/U%d Do /V%d Do" % (k, k))
    names["T"] = nxt
    return one_page(doc, xo(**names), "/T Do")


def annot_nores_t3_per_page(doc, pages):
    """Pages each with their own direct /Resources and an annotation whose appearance
    (with resources) shows a Type 3 font without resources whose glyph uses 2,000
    names."""
    names = font_names(doc, 2000)
    t = type3(doc, uses(2000))
    ap = ap_form(doc, shown("T", 0, 0), "<< /Font << /T %d 0 R >> >>" % t)
    content = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    return doc.pages([page("<< /Font %d 0 R >>" % names, content, " /Annots [%d 0 R]" % square_annot(doc, ap, 0, 0))
                      for _ in range(pages)])


def direct_type3_per_page(doc, pages):
    """Every page has its own direct /Resources holding a direct Type 3 font without
    resources; all share one glyph that draws 2,000 forms one /XObject object names."""
    forms = doc.add("<< %s >>" % " ".join("/X%d %d 0 R" % (i, form(doc, "0 0 m 1 1 l S")) for i in range(2000)))
    proc = doc.flate("", "1000 0 d0 " + " ".join("/X%d Do" % i for i in range(2000)))
    font = ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
            " /CharProcs << /a %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a] >>"
            " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % proc)
    content = "%d 0 R" % doc.flate("", shown("T", 10, 10))
    return doc.pages([page("<< /Font << /T %s >> /XObject %d 0 R >>" % (font, forms), content)] * pages)


def contents_repeated(doc, pages):
    """Pages whose /Contents array names one part of 2,000 lines 50 times."""
    s = doc.flate("", "".join("%d %d m %d %d l S\n" % (i % 200, i % 190, i % 180, i % 170) for i in range(2000)))
    return doc.pages([page("<< >>", "[%s]" % " ".join(["%d 0 R" % s] * 50))] * pages)


def contents_repeated_after(doc, pages, before, lines_count=2000, listings=50):
    """Pages whose own stream sets `before` (an ExtGState /GS0 of alpha 0.5 is the
    pages'), then lists one part of `lines_count` lines `listings` times."""
    s = doc.flate("", "q " + lines(lines_count) + "Q\n")
    return doc.pages([page("<< /ExtGState << /GS0 << /ca 0.5 >> >> >>",
                           "[%d 0 R %s]" % (doc.flate("", before), " ".join(["%d 0 R" % s] * listings)))
                      for _ in range(pages)])


ROW = 16000000  # predictor row bytes, about what one row may take


def predicted(doc, entries, filters, data=b"0 0 m 1 1 l S"):
    """A stream of `filters` Flate filters, each with a PNG predictor of ROW columns:
    a few bytes that ask, filter by filter, for rows of ROW bytes. It is damaged by
    design (no row is whole): what it asks for is the point."""
    for _ in range(filters):
        data = zlib.compress(data)
    return doc.stream((entries + " " if entries else "") + "/Filter [%s] /DecodeParms [%s]" % (
        " ".join(["/FlateDecode"] * filters), " ".join(["<< /Predictor 12 /Columns %d >>" % ROW] * filters)),
        data)


def predictor_in(doc, filters, where):
    """The stream with `filters` predicted filters is a form, a pattern cell, a soft
    mask's group or the page's only content stream."""
    if where == "form":
        b = predicted(doc, FORM, filters)
        return one_page(doc, xo(B=b), "/B Do")
    if where == "pattern":
        cell = predicted(doc, "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 20 20]"
                         " /XStep 20 /YStep 20 /Resources << >>", filters)
        return one_page(doc, "<< /Pattern << /P %d 0 R >> >>" % cell, "/Pattern cs /P scn 0 0 50 50 re f")
    if where == "smask":
        group = predicted(doc, FORM + " /Group << /S /Transparency /CS /DeviceRGB >>", filters)
        return one_page(doc, "<< /ExtGState << /SM << /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >> >>"
                        % group, "q /SM gs 0 0 50 50 re f Q")
    return doc.pages([page("<< >>", "%d 0 R" % predicted(doc, "", filters))])


def lines(count):
    return "".join("%d %d m %d %d l S\n" % (i % 200, i % 190, i % 180, i % 170) for i in range(count))


def single_part_pages(doc, pages):
    """Pages whose /Contents is [S], one shared part of 2,000 lines."""
    s = doc.flate("", lines(2000))
    return doc.pages([page("<< >>", "[%d 0 R]" % s)] * pages)


def shared_part_with_annots(doc, pages, whole):
    """Pages sharing a stream of 20,000 lines, as their whole /Contents or as a part
    beside their own, each page with its own printing stamp."""
    s = doc.flate("", lines(20000))
    ap = ap_form(doc, "0 0 1 rg 0 0 40 40 re f", "<< >>")
    out = []
    for i in range(pages):
        contents = "%d 0 R" % s if whole else "[%d 0 R %d 0 R]" % (
            doc.flate("", "%d 0 0 rg 10 10 20 20 re f" % (i % 2)), s)
        out.append(page("<< >>", contents, " /Annots [%d 0 R]" % square_annot(doc, ap, 20, 20)))
    return doc.pages(out)


def unique_direct_res_glyph(doc, pages):
    """Pages each with their own direct /Resources, alike but for one small entry of
    their own, naming one /Font object of 2,000 names and a Type 3 font without
    resources whose glyph uses them all."""
    t = type3(doc, uses(2000))
    names = font_names(doc, 2000, "/T %d 0 R" % t)
    content = "%d 0 R" % doc.flate("", shown("T", 10, 10))
    return doc.pages([page("<< /Font %d 0 R /ExtGState << /G%d << /CA 1 >> >> >>" % (names, i), content)
                      for i in range(pages)])


def unique_direct_res_form(doc, pages):
    """The same, the names used by a form without resources drawn from a form with
    resources of its own and from the page."""
    names = font_names(doc, 2000)
    b = form(doc, uses(2000))
    a = form(doc, "/B Do", "<< /Font %d 0 R /XObject << /B %d 0 R >> >>" % (names, b))
    content = "%d 0 R" % doc.flate("", "/A Do /B Do")
    return doc.pages([page("<< /Font %d 0 R /XObject << /A %d 0 R /B %d 0 R >> /ExtGState << /G%d << /CA 1 >> >> >>"
                           % (names, a, b, i), content) for i in range(pages)])


def reordered_direct_res(doc, pages):
    """Pages' own direct /Resources holding the same five entries in turning orders,
    and a Type 3 font without resources whose glyph uses 2,000 names."""
    t = type3(doc, uses(2000))
    names = font_names(doc, 2000, "/T %d 0 R" % t)
    gs, cs, pat, prop = (doc.add("<< >>") for _ in range(4))
    entries = ["/Font %d 0 R" % names, "/ExtGState %d 0 R" % gs, "/ColorSpace %d 0 R" % cs,
               "/Pattern %d 0 R" % pat, "/Properties %d 0 R" % prop]
    content = "%d 0 R" % doc.flate("", shown("T", 10, 10))
    out = []
    for i in range(pages):
        k = i % 5
        order = entries[k:] + entries[:k]
        if (i // 5) % 2:
            order.reverse()
        out.append(page("<< %s >>" % " ".join(order), content))
    return doc.pages(out)


def own_stamps_on_direct_res(doc, pages):
    """Pages each with their own direct /Resources (one /Font of 2,000 names) and
    their own stamp whose appearance, without resources, uses all of them."""
    names = font_names(doc, 2000)
    content = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    text = uses(2000)
    return doc.pages([page("<< /Font %d 0 R >>" % names, content,
                           " /Annots [%d 0 R]" % square_annot(doc, ap_form(doc, text), 20, 20))
                      for _ in range(pages)])


def tiny_pages(doc, pages):
    """Very many pages, each with its own direct /Resources naming one small form
    and one image, /Contents [S] with S shared."""
    red = image(doc, RED)
    b = form(doc, square(0, 0))
    s = doc.flate("", "/B Do")
    return doc.pages([page("<< /XObject << /B %d 0 R /Im0 %d 0 R >> >>" % (b, red), "[%d 0 R]" % s)] * pages)


def indirect_res_glyph(doc, pages):
    """Pages each with their own /Resources object, all alike, naming one /Font
    object of 2,000 names and a Type 3 font without resources whose glyph uses them."""
    t = type3(doc, uses(2000))
    names = font_names(doc, 2000, "/T %d 0 R" % t)
    content = "%d 0 R" % doc.flate("", shown("T", 10, 10))
    return doc.pages([page("%d 0 R" % doc.add("<< /Font %d 0 R >>" % names), content) for i in range(pages)])


def unique_direct_res_smask(doc, pages):
    """Own direct /Resources, each with one entry its own, naming one ExtGState
    whose soft mask group without resources uses 2,000 names."""
    names = font_names(doc, 2000)
    group = form(doc, uses(2000), extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
    gs = doc.add("<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group)
    content = "%d 0 R" % doc.flate("", "q /SM gs 0 0 50 50 re f Q")
    return doc.pages([page("<< /Font %d 0 R /ExtGState %d 0 R /Properties << /P%d << >> >> >>" % (names, gs, i),
                           content) for i in range(pages)])


def unique_direct_res_annot_glyph(doc, pages):
    """Own direct /Resources, each with one entry its own, and one shared stamp whose
    appearance shows a Type 3 font without resources using 2,000 names."""
    t = type3(doc, uses(2000))
    names = font_names(doc, 2000)
    ap = ap_form(doc, shown("T", 0, 0), "<< /Font << /T %d 0 R >> >>" % t)
    content = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    annot = square_annot(doc, ap, 0, 0)
    return doc.pages([page("<< /Font %d 0 R /Properties << /P%d << >> >> >>" % (names, i), content,
                           " /Annots [%d 0 R]" % annot) for i in range(pages)])


def own_res_shared_ap(doc, pages, indirect):
    """One printing stamp's appearance without resources, shared by every page, uses
    2,000 names of one /Font object; each page has its own /Resources naming it,
    direct with one entry of its own, or an object alike on every page."""
    names = font_names(doc, 2000)
    ap = ap_form(doc, uses(2000))
    content = "%d 0 R" % doc.flate("", "0 0 m 10 10 l S")
    out = []
    for i in range(pages):
        res = "<< /Font %d 0 R /Properties << /P%d << >> >> >>" % (names, i)
        if indirect:
            res = "%d 0 R" % doc.add("<< /Font %d 0 R >>" % names)
        out.append(page(res, content, " /Annots [%d 0 R]" % square_annot(doc, ap, 20, 20)))
    return doc.pages(out)


def own_res_shared_part(doc, pages):
    """Pages' own direct /Resources, each with one entry its own, naming one /Font
    object of 2,000 names; a /Contents part every page shares uses them all."""
    names = font_names(doc, 2000)
    s = doc.flate("", uses(2000))
    return doc.pages([page("<< /Font %d 0 R /Properties << /P%d << >> >> >>" % (names, i),
                           "[%d 0 R %d 0 R]" % (doc.flate("", "0 0 m %d 1 l S" % i), s)) for i in range(pages)])


def own_res_balanced_part(doc, pages):
    """Pages' own direct /Resources, each with one entry its own, and /Contents
    [S] with S one shared, self-contained part: the part is drawn apart from a
    form made for each page's resources."""
    s = doc.flate("", "q 0 0 m 100 100 l S Q")
    return doc.pages([page("<< /Properties << /P%d << >> >> >>" % i, "[%d 0 R]" % s) for i in range(pages)])


def own_res_big_part(doc, pages):
    """The same with a self-contained shared part of 20,000 lines (kept under the
    page count that crashes)."""
    s = doc.flate("", "q " + lines(20000) + " Q")
    return doc.pages([page("<< /Properties << /P%d << >> >> >>" % i, "[%d 0 R]" % s) for i in range(pages)])


def own_xobjects_font_users(doc, pages, user, own):
    """Pages whose /XObject entries are their own (`own`: "image", each page's own
    image under one name; "name", one image under each page's own name; "drawn",
    each page's own image, which `user` draws too), beside one form B without
    resources that `user` draws after the 2,000 names of a shared /Font object:
    "glyph", a Type 3 font without resources; "smask", a soft mask's group
    without resources; "ap", a stamp's appearance without resources every page
    shows."""
    text = uses(2000) + " /B Do" + (" /Im0 Do" if own == "drawn" else "")
    b = form(doc, "0 0 1 1 re f")
    more, content, extra, gs = "", "", "", ""
    if user == "glyph":
        more = "/T %d 0 R" % type3(doc, text)
        content = shown("T", 10, 10)
    elif user == "smask":
        group = form(doc, text, extra=" /Group << /S /Transparency /CS /DeviceRGB >>")
        gs = " /ExtGState %d 0 R" % doc.add(
            "<< /SM << /Type /ExtGState /SMask << /Type /Mask /S /Luminosity /G %d 0 R >> >> >>" % group)
        content = "q /SM gs 0 0 50 50 re f Q"
    else:
        extra = " /Annots [%d 0 R]" % square_annot(doc, ap_form(doc, text), 20, 20)
    names = font_names(doc, 2000, more)
    shared = image(doc, RED)
    out = []
    for i in range(pages):
        im = "Im%d" % i if own == "name" else "Im0"
        img = shared if own == "name" else image(doc, RED)
        out.append(page("<< /Font %d 0 R /XObject << /%s %d 0 R /B %d 0 R >>%s >>" % (names, im, img, b, gs),
                        "%d 0 R" % doc.flate("", square(0, 0, im, 20) + content), extra))
    return doc.pages(out)


# name: (what N counts, what the case is, N small, N large, maker(doc, N))
COSTS = {
    "shared-ap-own-layers": ("pages", "a shared stamp of 240 kB, each page's on a layer of its own", 500, 1000,
                             lambda d, n: shared_ap_own_layers(d, n, False)),
    "shared-bare-ap-own-layers": ("pages", "the same, the appearance without resources", 500, 1000,
                                  lambda d, n: shared_ap_own_layers(d, n, True)),
    "widths-shared-by-direct-fonts": ("pages", "own direct font dictionaries sharing one /Widths of "
                                      "100,000 numbers", 1000, 2000, direct_fonts_sharing_widths),
    "type0-w-direct": ("pages", "a direct Type 0 font with a direct /W of 100,000 numbers, pages' own "
                       "direct /Resources", 1000, 2000, direct_type0_w),
    "shared-ap-res": ("pages", "own annotations sharing one appearance with 20,000 names", 500, 1000,
                      lambda d, n: shared_appearance(d, n, True)),
    "shared-ap-nores": ("pages", "own annotations sharing one appearance without resources; pages' "
                        "own direct /Resources of 2,000 names", 500, 1000,
                        lambda d, n: shared_appearance(d, n, False)),
    "deep-tree": ("levels", "a page tree that deep, inheriting /Resources of 2,000 names", 400, 800, deep_tree),
    "contents-orders": ("pages", "a shared /Contents part of 20,000 lines in three orders", 300, 600,
                        contents_in_orders),
    "direct-indirect-res-pages": ("pages", "the same /Resources as an object and direct, by turns", 1000, 2000,
                            mixed_direct_indirect),
    "pattern-nores-pages": ("pages", "a pattern without resources using the pages' 2,000 names",
                            1000, 2000, pattern_per_page),
    "form-page-form-glyph-pages": ("pages", "a form without resources drawn from the page, a form and a glyph",
                             1000, 2000, form_from_three_per_page),
    "smask-nores-pages": ("pages", "a soft mask group without resources using the pages' 2,000 names",
                          1000, 2000, smask_per_page),
    "annot-t3-nores-pages": ("pages", "an appearance shows a Type 3 font without resources using the "
                             "pages' 2,000 names", 1000, 2000, annot_nores_t3_per_page),
    "direct-t3-per-page": ("pages", "pages' own direct Type 3 fonts without resources share a glyph "
                           "drawing 2,000 forms", 500, 1000, direct_type3_per_page),
    "contents-repeated": ("pages", "a /Contents array names one part of 2,000 lines 50 times", 50, 100,
                          contents_repeated),
    "contents-repeated-after-cm": ("pages", "the same, each page's own stream first moving the matrix", 100, 200,
                                   lambda d, n: contents_repeated_after(d, n, "1 0 0 1 5 5 cm")),
    "contents-repeated-after-gs": ("pages", "the same, each page's own stream first setting an alpha", 100, 200,
                                   lambda d, n: contents_repeated_after(d, n, "/GS0 gs")),
    "contents-big-part-after-cm": ("pages", "a part of 1 MB listed once, after a cm that moves the matrix", 60,
                                   120, lambda d, n: contents_repeated_after(d, n, "1 0 0 1 5 5 cm", 70000, 1)),
    "predictor-form": ("filters", "a form of Flate filters each asking for 16 MB predictor rows", 8, 16,
                       lambda d, n: predictor_in(d, n, "form")),
    "predictor-pattern": ("filters", "the same as a pattern cell", 8, 16,
                          lambda d, n: predictor_in(d, n, "pattern")),
    "predictor-smask": ("filters", "the same as a soft mask's group", 8, 16,
                        lambda d, n: predictor_in(d, n, "smask")),
    "predictor-contents": ("filters", "the same as the page's only content stream", 8, 16,
                           lambda d, n: predictor_in(d, n, "contents")),
    "t3-res-paths": ("levels", "Type 3 fonts with resources, each showing the next twice", 20, 40, type3_paths),
    "form-res-paths": ("levels", "forms with resources, each drawing the next twice", 20, 40, form_paths),
    "form-nores-paths": ("levels", "forms without resources, each drawing the next twice", 20, 40,
                         nores_form_paths),
    "contents-one-element-pages": ("pages", "/Contents [S] on every page, S of 2,000 lines", 1000, 2000,
                                   single_part_pages),
    "contents-part-annots": ("pages", "a shared part of 20,000 lines beside own parts, a stamp on each page",
                             300, 600, lambda d, n: shared_part_with_annots(d, n, False)),
    "contents-whole-annots": ("pages", "one content stream of 20,000 lines for all, a stamp on each page",
                              300, 600, lambda d, n: shared_part_with_annots(d, n, True)),
    "unique-direct-res-glyph": ("pages", "own direct /Resources, each with one entry its own; a glyph "
                                "without resources uses their 2,000 names", 500, 1000, unique_direct_res_glyph),
    "unique-direct-res-form": ("pages", "the same; a form without resources drawn from a form and the page",
                               500, 1000, unique_direct_res_form),
    "reordered-direct-res": ("pages", "own direct /Resources in ten key orders; a glyph without resources "
                             "uses 2,000 names", 500, 1000, reordered_direct_res),
    "own-stamps-direct-res": ("pages", "own stamps without resources using the pages' 2,000 names", 500, 1000,
                              own_stamps_on_direct_res),
    "tiny-pages": ("pages", "own direct /Resources, /Contents [S] drawing a small form", 2500, 5000, tiny_pages),
    "indirect-res-glyph": ("pages", "own /Resources objects, all alike; a glyph without resources uses their "
                           "2,000 names", 500, 1000, indirect_res_glyph),
    "unique-direct-res-smask": ("pages", "own direct /Resources, each with one entry its own; a soft mask group "
                                "without resources uses 2,000 names", 500, 1000, unique_direct_res_smask),
    "unique-direct-res-annot-glyph": ("pages", "the same; a shared stamp shows a glyph without resources using "
                                      "2,000 names", 500, 1000, unique_direct_res_annot_glyph),
    "unique-direct-res-ap": ("pages", "a shared appearance without resources uses 2,000 names; pages' own direct "
                             "/Resources, each with one entry its own", 500, 1000,
                             lambda d, n: own_res_shared_ap(d, n, False)),
    "indirect-res-ap": ("pages", "the same; pages' own /Resources objects, all alike", 500, 1000,
                        lambda d, n: own_res_shared_ap(d, n, True)),
    "unique-direct-res-part": ("pages", "a shared /Contents part of 2,000 text objects leaving the font set; pages' "
                               "own direct /Resources, each with one entry its own", 500, 1000, own_res_shared_part),
    "unique-direct-res-balanced-part": ("pages", "/Contents [S], S self-contained; pages' own direct /Resources, "
                                        "each with one entry its own", 100, 200, own_res_balanced_part),
    "unique-direct-res-big-part": ("pages", "the same, S of 20,000 lines", 15, 30, own_res_big_part),
    "shared-ap-no-names-own-res": ("pages", "a shared appearance without resources using no name; pages' own "
                                   "direct /Resources, each with one entry its own", 500, 1000,
                                   lambda d, n: shared_ap_own_res(d, n, "0 0 1 rg 0 0 40 40 re f")),
    "shared-big-ap-own-res": ("pages", "the same, the appearance 40 MB", 5, 10, shared_big_ap_own_res),
    "own-xobjects-glyph": ("pages", "each page its own image beside a shared /B under /XObject; a glyph "
                           "without resources uses a shared /Font object's 2,000 names and /B", 500, 1000,
                           lambda d, n: own_xobjects_font_users(d, n, "glyph", "image")),
    "own-xobject-names-glyph": ("pages", "the same, one image under each page's own name", 500, 1000,
                                lambda d, n: own_xobjects_font_users(d, n, "glyph", "name")),
    "own-xobjects-smask": ("pages", "each page its own image beside /B; a soft mask's group without resources "
                           "uses the 2,000 names and /B", 500, 1000,
                           lambda d, n: own_xobjects_font_users(d, n, "smask", "image")),
    "own-xobjects-ap": ("pages", "each page its own image beside /B; a shared stamp without resources uses the "
                        "2,000 names and /B", 500, 1000, lambda d, n: own_xobjects_font_users(d, n, "ap", "image")),
    "own-xobjects-drawn-glyph": ("pages", "each page its own image, which a glyph without resources using the "
                                 "2,000 names draws too", 500, 1000,
                                 lambda d, n: own_xobjects_font_users(d, n, "glyph", "drawn")),
    "own-xobjects-drawn-smask": ("pages", "the same drawn by a soft mask's group", 500, 1000,
                                 lambda d, n: own_xobjects_font_users(d, n, "smask", "drawn")),
    "own-xobjects-drawn-ap": ("pages", "the same drawn by a shared stamp", 500, 1000,
                              lambda d, n: own_xobjects_font_users(d, n, "ap", "drawn")),
    "direct-t3-in-font-object": ("pages", "a direct Type 3 font in a /Font object, its glyph using 2,000 names; "
                                 "pages' own direct /Resources differ elsewhere", 1000, 2000,
                                 direct_t3_in_font_object),
}


def appearance_layers(doc, shape):
    """Appearances and layers (one layer, off): `shape` "own", a stamp whose
    appearance stream holds /OC itself (readers show it: an appearance shows
    with its annotation's layer); "shared", two stamps showing one appearance,
    the first on the layer, the second on none; "shared-bare", the same, the
    appearance without resources on two pages binding /Im0 otherwise; "on-turned",
    the appearance turned by its matrix, its box off the origin, both stamps on a
    layer that is on; "vast", the same, its matrix a number past any double."""
    off = doc.add("<< /Type /OCG /Name (Off) >>")
    bare = shape == "shared-bare"
    red, blue = image(doc, RED), image(doc, BLUE)
    box = "[0 0 40 40]" if shape != "on-turned" else "[100 50 160 70] /Matrix [0 1 -1 0 0 0]"
    if shape == "vast":
        box = "[0 0 40 40] /Matrix [1%s.5 0 0 1 0 0]" % ("0" * 400)
    ap = doc.flate("/Type /XObject /Subtype /Form /BBox %s%s%s" % (
        box, " /OC %d 0 R" % off if shape == "own" else "", "" if bare else " /Resources " + xo(Im0=red)),
        "q 40 0 0 40 100 40 cm /Im0 Do Q" if shape == "on-turned" else "q 40 0 0 40 0 0 cm /Im0 Do Q")
    if shape == "vast":
        shape = "on-turned"
    layer = "" if shape == "own" else " /OC %d 0 R" % off
    if shape == "on-turned":
        on = doc.add("<< /Type /OCG /Name (On) >>")
        layer = " /OC %d 0 R" % on
        groups = "/OCGs [%d 0 R %d 0 R] /D << /OFF [%d 0 R] /ON [%d 0 R] >>" % (off, on, off, on)
    else:
        groups = "/OCGs [%d 0 R] /D << /OFF [%d 0 R] >>" % (off, off)
    annots = [doc.add("<< /Type /Annot /Subtype /Square /F 4 /Rect [%d 20 %d 60]%s /AP << /N %d 0 R >> >>"
                      % (x, x + 40, on, ap)) for x, on in ((20, layer), (120, ""))]
    content = "%d 0 R" % doc.flate("", "0 g 0 0 5 5 re f")
    pages = [page(xo(Im0=c), content, " /Annots [%s]" % " ".join("%d 0 R" % a for a in annots))
             for c in ((red, blue) if bare else (red,))]
    return doc.pages(pages, catalog_entries=" /OCProperties << %s >>" % groups)


BODY_DRAW = "q 100 0 0 100 0 0 cm /Im0 Do Q q 60 0 0 60 100 100 cm /C Do Q"


def body_shapes(doc, user, shape):
    """Content without resources, written once as a body and drawn from a small form
    per page, in shapes of its form's entries, its content and the pages' names.
    `user`: "smask", a soft mask's group over the page; "glyph", a form a Type 3
    glyph without resources draws; "ap", a stamp's appearance over most of the page.
    Each page binds /Im0 and /C to images of its own colours."""
    size = 40 if user == "ap" else 200
    bbox, extra, content = "[0 0 %d %d]" % (size, size), "", BODY_DRAW
    if user == "ap":
        content = "q 0.2 0 0 0.2 0 0 cm %s Q" % BODY_DRAW
    pages, colours = 2, [(RED, BLUE), (GREEN, WHITE)]
    more_names, more_gs, tree, catalog = "", "", "", ""
    group = " /Group << /S /Transparency /CS /DeviceRGB%s >>"
    group_extra = ""
    mask_extra = ""
    if shape == "matrix":
        extra = " /Matrix [0.5 0 0 0.5 50 50]"
    elif shape == "skew":
        extra = " /Matrix [1 0.3 0.2 1 0 0]"
    elif shape == "mirror":
        extra = " /Matrix [-1 0 0 1 %d 0]" % size
    elif shape == "reversed":
        bbox = "[%d %d %d %d]" % (size * 0.9, size * 0.8, size * 0.1, size * 0.05)
    elif shape == "zero-width":
        bbox = "[%d 0 %d %d]" % (size // 3, size // 3, size)
    elif shape == "box-refs":
        bbox = "[%s]" % " ".join("%d 0 R" % doc.add(str(v)) for v in (size // 10, size // 20, size * 9 // 10, size))
    elif shape == "turned-offset":
        extra = " /Matrix [0 1 -1 0 %d 0]" % size
        bbox = "[%d %d %d %d]" % (size // 10, size // 5, size * 3 // 4, size * 19 // 20)
    elif shape == "knockout":
        group_extra = " /I true /K true"
        content += " /GA gs 1 0 0 rg 20 20 120 120 re f 0 0 1 rg 80 80 100 100 re f"
        more_gs = " /GA << /ca 0.5 /CA 0.5 >>"
        if user == "ap":
            content = "q 0.2 0 0 0.2 0 0 cm %s Q" % content
    elif shape == "mask-bc-tr":
        bbox = "[40 40 160 160]"
        mask_extra = " /BC [0.6 0.6 0.6] /TR << /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0.2] /N 1 >>"
    elif shape == "oc-off":
        layer = doc.add("<< /Type /OCG /Name (off) >>")
        extra = " /OC %d 0 R" % layer
        catalog = " /OCProperties << /OCGs [%d 0 R] /D << /OFF [%d 0 R] >> >>" % (layer, layer)
    elif shape == "names":
        content = ("q 100 0 0 100 0 0 cm /C_ Do Q q 60 0 0 60 100 100 cm /C Do Q q 50 0 0 50 0 150 cm /Fxb Do Q"
                   " q /C gs 0 0 1 rg 150 0 50 50 re f Q")
        if user == "ap":
            content = "q 0.2 0 0 0.2 0 0 cm %s Q" % content
        more_gs = " /C << /ca 0.5 >>"
    elif shape == "leaks":
        content += " q 0 0 50 50 re W n BT /Fx 12 Tf 7 Tr q"
        if user == "ap":
            content = "q 0.2 0 0 0.2 0 0 cm %s" % content
    elif shape == "inline":
        content = content + " q 60 0 0 60 120 20 cm BI /W 2 /H 1 /CS /RGB /BPC 8 ID \xff\x00\xff\x00\xff\x00 EI Q"
        if user == "ap":
            content = "q 0.2 0 0 0.2 0 0 cm %s Q" % content
    elif shape == "three":
        pages, colours = 3, [(RED, BLUE), (GREEN, WHITE), (BLUE, RED)]
    elif shape == "unbound":
        colours = [(RED, BLUE), (GREEN, None)]
    elif shape == "pattern-inside":
        content += " q /Pattern cs /P0 scn 120 0 80 80 re f Q"
        more_names = " /Pattern << /P0 %d 0 R >>" % tiling(doc, "q 20 0 0 20 0 0 cm /C Do Q")
    elif shape == "font-inside":
        content += " BT /U 60 Tf 120 0 Td (a) Tj ET"
        more_names = " /Font << /U %d 0 R >>" % type3(doc, unit_glyph("C"))
    elif shape == "undecodable":
        pass
    elif shape == "extras":
        extra = (" /StructParents 3 /PieceInfo << /Tessa << /LastModified (D:2020) /Private 5 >> >>"
                 " /Ref << /F (missing.pdf) /Page 0 >> /Name /Fm9 /LastModified (D:2020)")
    elif shape in ("inherited", "direct-indirect", "category-number", "category-missing", "d1"):
        pass
    else:
        raise ValueError(shape)
    if user == "smask" or shape == "knockout":
        extra += group % group_extra
    if shape == "undecodable":
        drawn = doc.stream("/Type /XObject /Subtype /Form /BBox %s%s /Filter /FlateDecode" % (bbox, extra),
                           b"x\x9c" + content.encode()[:40])
    else:
        drawn = doc.flate("/Type /XObject /Subtype /Form /BBox %s%s" % (bbox, extra), content)
    on_page = "0 1 0 rg 150 150 20 20 re f "
    fonts = ""
    annots = ""
    if user == "smask":
        more_gs += " /SM << /SMask << /Type /Mask /S /Luminosity /G %d 0 R%s >> >>" % (drawn, mask_extra)
        on_page += "q /SM gs 0 0 1 rg 0 0 200 200 re f Q"
    elif user == "glyph":
        t = type3(doc, "q 5 0 0 5 0 0 cm /F Do Q")
        if shape == "d1":
            t = doc.type3(doc.flate("", "1000 0 0 0 1000 1000 d1 q 5 0 0 5 0 0 cm /F Do Q"))
            on_page += "0 0 1 rg "
        fonts = " /Font << /T %d 0 R%s >>" % (t, more_names[9:-3] if "/Font" in more_names else "")
        more_names = "" if "/Font" in more_names else more_names
        on_page += "BT /T 200 Tf 0 0 Td (a) Tj ET"
    else:
        annots = " /Annots [%d 0 R]"
    on_page += " 0.5 g 0 0 10 200 re f"
    contents = "%d 0 R" % doc.flate("", on_page)
    out = []
    for first, second in colours[:pages]:
        names = "/Im0 %d 0 R" % image(doc, first)
        if second:
            names += " /C %d 0 R" % image(doc, second)
        if shape == "names":
            names = "/C_ %d 0 R /C %d 0 R /Fxb %d 0 R" % (image(doc, first), image(doc, second), image(doc, first))
        if user == "glyph":
            names += " /F %d 0 R" % drawn
        category = "<< %s >>" % names
        if out and shape == "category-number":
            category = "5"
        elif out and shape == "category-missing":
            category = "%d 0 R" % (len(doc.objects) + 1000)
        elif shape == "direct-indirect" and len(out) == 1:
            category = "%d 0 R" % doc.add(category)
        resources = "<< /XObject %s%s%s%s >>" % (
            category, fonts, " /ExtGState <<%s >>" % more_gs if more_gs else "", more_names)
        annot = annots % square_annot(doc, drawn, 20, 20, 160) if annots else ""
        if user == "ap" and shape == "three":
            annot = annots % square_annot(doc, drawn, 20, 20, 160)
        if shape == "inherited" and not out:
            tree = " /Resources " + resources
            out.append("/MediaBox [0 0 %d %d] /Contents %s%s" % (PAGE, PAGE, contents, annot))
        else:
            out.append(page(resources, contents, annot))
    if shape == "direct-indirect":
        out.append(out[0])
    return doc.pages(out, node_entries=tree, catalog_entries=catalog)


BODY_SHAPES = ("matrix", "skew", "mirror", "reversed", "zero-width", "box-refs", "turned-offset", "knockout",
               "mask-bc-tr", "oc-off", "names", "leaks", "inline", "three", "unbound", "inherited", "direct-indirect",
               "pattern-inside", "font-inside", "undecodable", "category-number", "category-missing", "d1",
               "extras")
for _shape in ("own", "shared", "shared-bare", "on-turned", "vast"):
    LOOKS["ap-layer-" + _shape] = ("an appearance and a layer that is off: " + _shape,
                                   lambda d, s=_shape: appearance_layers(d, s))

for _user in ("smask", "glyph", "ap"):
    for _shape in BODY_SHAPES:
        # A stamp whose appearance cannot be decoded is refused as damage.
        if ((_shape == "mask-bc-tr" and _user != "smask") or (_shape == "d1" and _user != "glyph")
                or (_shape == "undecodable" and _user == "ap")):
            continue
        LOOKS["body-%s-%s" % (_user, _shape)] = (
            "content without resources drawn from the page (%s) as a body, shape %s" % (_user, _shape),
            lambda d, u=_user, s=_shape: body_shapes(d, u, s))

for _user in ("smask", "ap", "pattern", "glyph-ap"):
    for _inner in ("", "form", "font"):
        LOOKS["drawn-%s%s" % (_user, "-" + _inner if _inner else "")] = (
            "content without resources drawn from the page (%s%s) uses two names each page binds"
            % (_user, ", through " + _inner if _inner else ""),
            lambda d, u=_user, i=_inner: drawn_per_page(d, u, i))

# A name only the form's /DR binds, in each category, on a page without resources
# and on one whose category lacks it.
for _c in DR_NAMES:
    LOOKS["widget-dr-" + _c.lower()] = (
        "a field's appearance without resources uses /N0, a %s only /DR binds; the page has no resources" % _c,
        lambda d, c=_c: widget_dr_only(d, c, None))
    LOOKS["widget-dr-%s-page-lacks" % _c.lower()] = (
        "the same, the page's %s lacking /N0" % _c,
        lambda d, c=_c: widget_dr_only(d, c, "<< /%s << /Other 1 0 R >> >>" % c))


# ---- running ------------------------------------------------------------------------------


def check(path, damaged=False):
    """qpdf --check passes; for an input damaged by design (and its sheet), warnings
    about its streams are allowed."""
    r = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
    clean = r.returncode == 0 and "No syntax or stream encoding errors" in r.stdout
    stream_damage = r.returncode in (2, 3) and "error decoding stream data" in r.stdout + r.stderr
    return clean or (damaged and stream_damage), (r.stdout + r.stderr)[-600:]


# ---- structure cost cases: streams the PDF library decodes on its own ----------------------
# Written byte by byte, as their cross-reference sections must be: N counts
# the filters of rows of 100 MB chained (the bomb: MB its object stream
# inflates to). The inputs are hostile by design, so qpdf --check is not run
# on them (it would decode them); the job must refuse them at small cost.

def object_adder(out, at):
    """A function appending object `num` to `out`, noting its offset in `at`."""

    def add(num, body):
        at[num] = len(out)
        out.extend(b"%d 0 obj\n%s\nendobj\n" % (num, body))
    return add


def raw_stream(data, entries):
    return b"<< /Length %d %s >>\nstream\n%s\nendstream" % (len(data), entries, data)


def structure_pdf(shape, n):
    if shape in PROBE_STRUCTURE:
        return PROBE_STRUCTURE[shape](n)
    page = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>"
    row = 100 << 20
    names = b" ".join([b"/FlateDecode"] * n)
    if shape == "xref-escaped":
        names = names.replace(b"/FlateDecode", b"/Fl#61te#44ecode")
    chain = b"/Filter [ %s ] /DecodeParms [ %s ]" % (names, b" ".join([b"<< /Predictor 12 /Columns %d >>" % row] * n))

    def chained(data):
        for _ in range(n):
            data = zlib.compress(b"\0" + data)
        return data

    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    at = {}
    add = object_adder(out, at)
    stream = raw_stream

    objstm = shape.startswith("objstm-")
    add(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    add(2, b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>")
    if not objstm:
        add(3, page)
    add(4, stream(b"0 0 1 rg 50 50 100 100 re f", b""))
    if shape == "xref-after-small":
        for num in range(10, 4000):
            out.extend(b"%d 0 obj\n<< >>\nendobj\n" % num)

    def entries(size):
        e = bytes([0, 0, 0, 0, 0, 255, 255])
        for num in range(1, size):
            if num == 3 and objstm:
                e += bytes([2, 0, 0, 0, 5, 0, 0])
            elif num in at:
                e += bytes([1]) + at[num].to_bytes(4, "big") + bytes(2)
            else:
                e += bytes(7)
        return e

    if objstm:
        data = b"3 0 " + page
        head = b"/Type /ObjStm /N 1 /First 4"
        if shape == "objstm-bomb":
            z = zlib.compressobj()
            bomb = z.compress(data + b"\n")
            blanks = b" " * (1 << 20)
            for _ in range(n):
                bomb += z.compress(blanks)
            bomb = zlib.compress(bomb + z.flush())
            add(5, stream(bomb, head + b" /Filter [ /FlateDecode /FlateDecode ]"))
        elif shape == "objstm-filter-object":
            add(7, b"[ %s ]" % names)
            add(8, chain[chain.index(b"/DecodeParms") + 13:])
            add(5, stream(chained(data), head + b" /Filter 7 0 R /DecodeParms 8 0 R"))
        else:
            add(7, b"1")
            add(5, stream(chained(data), b"/Type /ObjStm /N 7 0 R /First 4 " + chain))
        start = len(out)
        add(6, stream(entries(9), b"/Type /XRef /Size 9 /W [1 4 2] /Root 1 0 R"))
    else:
        d = b"/Type /XRef /Size 6 /W [1 4 2] /Root 1 0 R "
        if shape in ("xref-comment", "table-prev-xref-comment"):
            d = b"% 9 0 obj << /Length 1 >> stream\n" + d
        if shape == "xref-string":
            d += b"/Note (9 0 obj << >> stream) "
        start = len(out)
        add(5, stream(chained(entries(6)), d + chain))
        if shape == "table-prev-xref-comment":
            prev, start = start, len(out)
            out.extend(b"xref\n0 6\n0000000000 65535 f\r\n")
            for num in range(1, 6):
                out.extend(b"%010d 00000 n\r\n" % at[num])
            out.extend(b"trailer\n<< /Size 6 /Root 1 0 R /Prev %d >>\n" % prev)
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


# name: (what N counts, what the case is, N small, N large)
STRUCTURE_COSTS = {
    "objstm-filter-object": ("filters", "an object stream whose /Filter and /DecodeParms are objects", 8, 20),
    "objstm-count-object": ("filters", "an object stream whose /N is an object", 8, 20),
    "xref-comment": ("filters", "a cross-reference stream's dictionary holding a comment", 8, 20),
    "xref-string": ("filters", "a cross-reference stream's dictionary holding a string", 8, 20),
    "xref-escaped": ("filters", "a cross-reference stream whose filters' names are escaped", 8, 20),
    "xref-after-small": ("filters", "a cross-reference stream after 4,000 small objects", 8, 20),
    "table-prev-xref-comment": ("filters", "a table whose /Prev leads to a cross-reference stream holding a "
                                "comment", 8, 20),
    "objstm-bomb": ("MB", "an object stream inflating that far", 512, 1024),
}


# ---- structure cost cases: what object streams make the library hold (probe) ---------------
# A few kilobytes of object stream can inflate to megabytes of tokens, each a
# parsed object of a few hundred bytes; and a valid file of many pages whose
# direct /Resources are alike compresses 50 to 80 times.


def packed_by_qpdf(doc, root):
    """The file of `doc` as qpdf writes it with object streams."""
    with tempfile.TemporaryDirectory() as tmp:
        plain, packed = os.path.join(tmp, "plain.pdf"), os.path.join(tmp, "packed.pdf")
        doc.save(plain, root)
        subprocess.run(["qpdf", "--object-streams=generate", "--compression-level=9", plain, packed], check=True)
        return open(packed, "rb").read()


def dense_object_stream(n, token="/"):
    """An array of n MB of `token` (names: "/", written "/ "), in an object stream,
    named by the page's /Properties."""
    doc = pdf()
    names = doc.add("[" + token * ((n << 20) // (len(token) + 1)) + "]")
    return packed_by_qpdf(doc, one_page(doc, "<< /Properties << /P0 %d 0 R >> >>" % names,
                                        "0 0 1 rg 50 50 100 100 re f"))


def dense_xref_stream(n):
    """One page whose cross-reference stream is reached by /Prev of n million
    entries of two bytes (/W [0 2 0], objects at offset 0, never read; qpdf gives
    up on entries of one byte before it decodes them)."""
    out = bytearray(b"%PDF-1.7\n")
    at = {}
    add = object_adder(out, at)
    stream = raw_stream
    one_page_objects(add, stream)
    count = n * 1000000
    dense = len(out)
    add(5, stream(zlib.compress(bytes(2 * count), 9), b"/Type /XRef /Size %d /Index [7 %d] /W [0 2 0] "
                  b"/Filter /FlateDecode" % (7 + count, count)))
    start = len(out)
    e = bytes([0, 0, 0, 0, 0, 255, 255])
    for num in range(1, 6):
        e += bytes([1]) + at[num].to_bytes(4, "big") + bytes(2)
    e += bytes([1]) + start.to_bytes(4, "big") + bytes(2)
    add(6, stream(zlib.compress(e), b"/Type /XRef /Size 7 /W [1 4 2] /Root 1 0 R /Prev %d "
                  b"/Filter /FlateDecode" % dense))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


def alike_resources_in_object_streams(n):
    """n pages drawing one content stream, each with its own direct /Resources of 400
    font names, alike; written by qpdf with object streams."""
    doc = pdf()
    fonts = " ".join("/F%d %d 0 R" % (i, doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"))
                     for i in range(400))
    content = doc.flate("", "BT /F1 12 Tf 10 10 Td (x) Tj ET")
    return packed_by_qpdf(doc, doc.pages([page("<< /Font << %s >> >>" % fonts, "%d 0 R" % content)] * n))


# ---- structure cases qpdf repairs: it rebuilds its table, or takes object streams as null -----
# Opened and imposed (with the note that the file was repaired), at the cost of
# what qpdf then reads.


def table_text(at, size, trailer=b""):
    """A table of objects 0 to size - 1 at their offsets in `at`, and its trailer."""
    lines = b"xref\n0 %d\n0000000000 65535 f\r\n" % size
    lines += b"".join(b"%010d 00000 n\r\n" % at[num] for num in range(1, size))
    return lines + b"trailer\n<< /Size %d /Root 1 0 R %s>>\n" % (size, trailer)


def one_page_objects(add, stream):
    add(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    add(2, b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>")
    add(3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>")
    add(4, stream(b"0 0 1 rg 50 50 100 100 re f", b""))


def looped_object_streams(n):
    """n pages beside two object streams each stored in the other (the first
    page's ExtGState in them): qpdf takes both as null."""
    out = bytearray(b"%PDF-1.7\n")
    at = {}
    add = object_adder(out, at)
    kids = b" ".join(b"%d 0 R" % (8 + p) for p in range(n))
    add(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    add(2, b"<< /Type /Pages /Count %d /Kids [%s] >>" % (n, kids))
    add(3, raw_stream(zlib.compress(b"0 0 1 rg 50 50 100 100 re f /G0 gs"), b"/Filter /FlateDecode"))
    for p in range(n):
        res = b"/Resources << /ExtGState << /G0 6 0 R >> >> " if p == 0 else b""
        add(8 + p, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R %s>>" % res)
    add(4, raw_stream(zlib.compress(b"5 0 6 3 << >> << /Type /ExtGState /CA 0.5 >>"),
                      b"/Type /ObjStm /N 2 /First 8 /Filter /FlateDecode"))
    add(5, raw_stream(zlib.compress(b"4 0 << >>"), b"/Type /ObjStm /N 1 /First 4 /Filter /FlateDecode"))
    start = len(out)
    e = bytes([0, 0, 0, 0, 0, 255, 255])
    for num in range(1, 8 + n):
        place = {4: (2, 5, 0), 5: (2, 4, 0), 6: (2, 4, 1), 7: (1, start, 0)}.get(num, (1, at.get(num), 0))
        e += bytes([place[0]]) + place[1].to_bytes(4, "big") + place[2].to_bytes(2, "big")
    add(7, raw_stream(zlib.compress(e), b"/Type /XRef /Size %d /W [1 4 2] /Root 1 0 R /Filter /FlateDecode"
                      % (8 + n)))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


def prev_before_file(n):
    """One page after n thousand small objects, its table's /Prev -5: qpdf rebuilds
    its table from all of them."""
    out = bytearray(b"%PDF-1.7\n")
    at = {}
    add = object_adder(out, at)
    one_page_objects(add, raw_stream)
    for num in range(10, 10 + n * 1000):
        out.extend(b"%d 0 obj\n<< >>\nendobj\n" % num)
    start = len(out)
    out.extend(table_text(at, 5, b"/Prev -5 ") + b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


def index_past_int(n):
    """One page whose cross-reference stream adds n million entries numbered from
    /Index 2^63 - 1 (qpdf gives up at the first, and rebuilds its table from a
    trailer no startxref names)."""
    out = bytearray(b"%PDF-1.7\n")
    at = {}
    add = object_adder(out, at)
    one_page_objects(add, raw_stream)
    out.extend(table_text(at, 5))
    start = len(out)
    count = n * 1000000
    e = bytes([0, 0, 0, 0, 0, 255, 255])
    for num in range(1, 5):
        e += bytes([1]) + at[num].to_bytes(4, "big") + bytes(2)
    e += bytes([1]) + start.to_bytes(4, "big") + bytes(2)
    e += bytes([2, 0, 0, 0, 5, 0, 0]) * count
    add(5, raw_stream(zlib.compress(e, 9), b"/Type /XRef /Size 6 /Index [0 6 9223372036854775807 %d] "
                      b"/W [1 4 2] /Root 1 0 R /Filter /FlateDecode" % count))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


def reference_in_section(shape, n):
    """One page after n thousand small objects, its newest section with a key the
    library reads through the entries listed so far: a cross-reference stream's
    /Length a reference nothing lists (it finds the data's end), a table's /Prev
    an integer that table lists; or (`unknown-type`, n the filters of rows of
    100 MB) an entry of type 3 before a /Prev to such a chain, never read (qpdf
    gives up at the entry and rebuilds its table)."""
    out = bytearray(b"%PDF-1.7\n")
    at = {}
    add = object_adder(out, at)
    one_page_objects(add, raw_stream)
    for num in range(20, 20 + (0 if shape == "unknown-type" else n * 1000)):
        out.extend(b"%d 0 obj\n<< >>\nendobj\n" % num)
    e = bytes([0, 0, 0, 0, 0, 255, 255]) + b"".join(bytes([1]) + at[num].to_bytes(4, "big") + bytes(2)
                                                   for num in range(1, 5))
    if shape == "table-prev":
        earlier = len(out)
        out.extend(table_text(at, 5))
        add(5, b"%d" % earlier)
        start = len(out)
        out.extend(table_text(at, 6, b"/Prev 5 0 R ") + b"startxref\n%d\n%%%%EOF\n" % start)
        return bytes(out)
    out.extend(table_text(at, 5))
    start = len(out)
    if shape == "stream-length":
        e += bytes([1]) + start.to_bytes(4, "big") + bytes(2)
        out.extend(b"5 0 obj\n<< /Type /XRef /Size 6 /W [1 4 2] /Root 1 0 R /Length 6 0 R >>\nstream\n%s\n"
                   b"endstream\nendobj\n" % e)
    else:
        rows = e + bytes(7)
        for _ in range(n):
            rows = zlib.compress(b"\0" + rows)
        chain = b"/Filter [ %s ] /DecodeParms [ %s ]" % (b" ".join([b"/FlateDecode"] * n), b" ".join(
            [b"<< /Predictor 12 /Columns %d >>" % (100 << 20)] * n))
        add(6, raw_stream(rows, b"/Type /XRef /Size 6 /W [1 4 2] " + chain))
        start = len(out)
        e += bytes([1]) + start.to_bytes(4, "big") + bytes(2) + bytes([1]) + at[6].to_bytes(4, "big") + bytes(2)
        add(5, raw_stream(e + bytes([3]) + bytes(6), b"/Type /XRef /Size 8 /W [1 4 2] /Root 1 0 R /Prev %d"
                          % at[6]))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)



def referring_object_streams(shape, n):
    """n pages stored in object streams whose dictionaries refer into object
    streams: "own" (/Length in itself), "each-other" (each /Length in the
    other), "ring" (three, each /Length in the next), "missing" (/Length in
    an object stream that is not there), "loop-reads" (each /Length of two in
    the other, the first's /N in a third whose /Length is in the second, whose
    data holds "/endstream": read from the loop, its data ends there),
    "rebuilt" (/Length at a wrong offset:
    qpdf rebuilds its table mid-way, after which a stream inflating to 64 MB
    holds nothing it reads), "bomb-loop" (each /Length in the other, the
    second inflating to 64 MB: refused for cost), "encrypt" (an unencrypted
    file's /Encrypt in an object stream: qpdf asks for a password)."""
    pages = [(100 + p, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 3 0 R >>")
             for p in range(n)]
    kids = b" ".join(b"%d 0 R" % num for num, _ in pages)
    catalog, tree = (1, b"<< /Type /Catalog /Pages 2 0 R >>"), (2, b"<< /Type /Pages /Count %d /Kids [%s] >>"
                                                                   % (n, kids))
    trailer = b""
    # (number, objects, /Length reference or None, deflated); "LEN<k>" a length of stream k
    streams = {
        "own": [(5, [catalog, tree] + pages + [(6, b"LEN5")], b"6 0 R", False)],
        "each-other": [(5, [catalog, tree, (8, b"LEN6")], b"9 0 R", False),
                       (6, pages + [(9, b"LEN5")], b"8 0 R", False)],
        "bomb-loop": [(5, [catalog, tree, (8, b"LEN6")], b"9 0 R", False),
                      (6, pages + [(9, b"LEN5")], b"8 0 R", True)],
        "ring": [(5, [catalog, (8, b"LEN6")], b"10 0 R", False), (6, [tree, (9, b"LEN7")], b"8 0 R", False),
                 (7, pages + [(10, b"LEN5")], b"9 0 R", False)],
        "missing": [(5, [catalog, tree] + pages, b"6 0 R", False)],
        "loop-reads": [(5, [catalog, tree] + pages + [(8, b"LEN6")], b"9 0 R", False),
                       (6, [(9, b"LEN5"), (13, b"LEN7"), (11, b"<< /A /endstream >>"), (12, b"(after)")], b"8 0 R",
                        False),
                       (7, [(10, b"%d" % (n + 3))], b"13 0 R", False)],
        "rebuilt": [(5, [catalog, tree], b"7 0 R", False), (6, pages, None, True)],
        "encrypt": [(5, [catalog, tree] + pages + [(6, b"<< /Filter /Standard /V 1 /R 2 /P -4 /O <%s> /U <%s> >>"
                                                   % (b"0" * 64, b"0" * 64))], None, False)],
    }[shape]
    if shape == "encrypt":
        trailer = b"/Encrypt 6 0 R /ID [<00> <00>]"
    data = {}
    for num, objects, _, deflated in streams:
        header, bodies = b"", b""
        for obj, body in objects:
            header += b"%d %d " % (obj, len(bodies))
            bodies += (b"LEN%07d" % int(body[3:]) if body.startswith(b"LEN") else body) + b"\n"
        data[num] = (header + bodies, len(header))
    for num, objects, _, deflated in streams:
        if deflated:  # the pages, then 64 MB of blanks, deflated twice: a few kilobytes
            data[num] = (zlib.compress(zlib.compress(data[num][0] + b" " * (64 << 20))), data[num][1])
    for num in data:
        for other in data:
            data[num] = (data[num][0].replace(b"LEN%07d" % other, b"%010d" % len(data[other][0])), data[num][1])
    out = bytearray(b"%PDF-1.7\n")
    at = {}
    add = object_adder(out, at)
    add(3, raw_stream(b"0 0 1 rg 50 50 100 100 re f", b""))
    if shape == "rebuilt":
        for num, body in pages:  # where the rebuilt table finds them
            add(num, body)
        add(7, b"%d" % len(data[5][0]))
    for num, objects, length, deflated in streams:
        stored, first = data[num]
        count = b"10 0 R" if shape == "loop-reads" and num == 5 else b"%d" % len(objects)
        entries = b"/Type /ObjStm /N %s /First %d" % (count, first)
        if deflated:
            entries += b" /Filter [/FlateDecode /FlateDecode]"
        body = raw_stream(stored, entries)
        if length:
            body = body.replace(b"/Length %d " % len(stored), b"/Length %s " % length, 1)
        add(num, body)
    packed = {obj: (num, i) for num, objects, _, _ in streams for i, (obj, _) in enumerate(objects)}
    if shape == "missing":
        packed[6] = (9, 0)
    xref = 100 + n
    start = len(out)
    e = bytes([0, 0, 0, 0, 0, 255, 255])
    for num in range(1, xref + 1):
        if num in packed:
            place = (2, packed[num][0], packed[num][1])
        elif num == xref:
            place = (1, start, 0)
        elif num in at:
            place = (1, at[num] + (3 if shape == "rebuilt" and num == 7 else 0), 0)
        else:
            place = (0, 0, 0)
        e += bytes([place[0]]) + place[1].to_bytes(4, "big") + place[2].to_bytes(2, "big")
    add(xref, raw_stream(e, b"/Type /XRef /Size %d /W [1 4 2] /Root 1 0 R %s" % (xref + 1, trailer)))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


PROBE_STRUCTURE = {"probe-objstm-dense-names": dense_object_stream,
                   "repair-xref-length-reference": lambda n: reference_in_section("stream-length", n),
                   "repair-table-prev-reference": lambda n: reference_in_section("table-prev", n),
                   "repair-unknown-type-costly-prev": lambda n: reference_in_section("unknown-type", n),
                   "repair-objstm-loop": looped_object_streams,
                   "repair-prev-before-file": prev_before_file,
                   "repair-index-past-int": index_past_int,
                   "repair-objstm-length-in-itself": lambda n: referring_object_streams("own", n),
                   "repair-objstm-lengths-in-each-other": lambda n: referring_object_streams("each-other", n),
                   "repair-objstm-lengths-in-a-ring": lambda n: referring_object_streams("ring", n),
                   "repair-objstm-length-in-missing": lambda n: referring_object_streams("missing", n),
                   "repair-objstm-rebuilt-mid-check": lambda n: referring_object_streams("rebuilt", n),
                   "repair-objstm-loop-and-a-stream-it-reads": lambda n: referring_object_streams("loop-reads", n),
                   "objstm-lengths-in-each-other-bomb": lambda n: referring_object_streams("bomb-loop", n),
                   "objstm-encrypt-in-stream": lambda n: referring_object_streams("encrypt", n),
                   "probe-objstm-alike-resources": alike_resources_in_object_streams,
                   "objstm-dense-ints": lambda n: dense_object_stream(n, "0 "),
                   "objstm-dense-dicts": lambda n: dense_object_stream(n, "<<>>"),
                   "xref-dense-entries": dense_xref_stream}
STRUCTURE_COSTS.update({
    "probe-objstm-dense-names": ("MB", "an object stream of one array of names, two bytes each", 2, 4),
    "probe-objstm-alike-resources": ("pages", "pages' alike direct /Resources of 400 names in object streams "
                                     "(valid: must not be refused)", 1000, 2000),
    "objstm-dense-ints": ("MB", "an object stream of one array of integers, two bytes each", 2, 4),
    "objstm-dense-dicts": ("MB", "an object stream of one array of empty dictionaries", 2, 4),
    "xref-dense-entries": ("millions", "cross-reference entries of two bytes each", 4, 8),
    "repair-objstm-loop": ("pages", "pages beside object streams stored in each other (opens)", 30, 300),
    "repair-prev-before-file": ("thousands", "small objects before a table whose /Prev is -5 (opens)", 1, 10),
    "repair-index-past-int": ("millions", "cross-reference entries from an /Index near 2^63 (opens)", 1, 2),
    "repair-objstm-length-in-itself": ("pages", "pages in an object stream whose /Length is stored in "
                                       "itself (opens)", 30, 300),
    "repair-objstm-lengths-in-each-other": ("pages", "pages in two object streams, the /Length of each stored "
                                            "in the other (opens)", 30, 300),
    "repair-objstm-lengths-in-a-ring": ("pages", "pages in three object streams, each /Length stored in the "
                                        "next (opens)", 30, 300),
    "repair-objstm-length-in-missing": ("pages", "pages in an object stream whose /Length is stored in one "
                                        "that is not there (opens)", 30, 300),
    "repair-objstm-loop-and-a-stream-it-reads": ("pages", "pages in a loop of two object streams beside a "
                                                 "third it reads, one read short (opens)", 30, 300),
    "repair-objstm-rebuilt-mid-check": ("pages", "pages found by a table rebuilt as object streams are read, "
                                        "a stream inflating to 64 MB left holding none of them (opens)", 30, 300),
    "objstm-lengths-in-each-other-bomb": ("pages", "two object streams, each /Length stored in the other, one "
                                          "inflating to 64 MB (refused for cost)", 30, 300),
    "objstm-encrypt-in-stream": ("pages", "an unencrypted file's /Encrypt stored in an object stream (qpdf "
                                 "asks for a password)", 30, 300),
    "repair-xref-length-reference": ("thousands", "small objects before a cross-reference stream whose "
                                     "/Length is a reference nothing lists (opens)", 1, 10),
    "repair-table-prev-reference": ("thousands", "small objects before a table whose /Prev is a reference "
                                    "to an integer (opens)", 1, 10),
    "repair-unknown-type-costly-prev": ("filters", "an entry of type 3 before a /Prev to a chain of rows of "
                                        "100 MB, never read (opens)", 8, 20),
})


# ---- structure cost cases: valid object streams the check must let through cheaply -------
# Valid files (qpdf --check clean) whose object streams are large or dense: the
# structure check must open them, in about the time and memory the library
# takes without it.


def object_stream_file(objects, filters=b"/FlateDecode", encode=lambda data: zlib.compress(data, 9)):
    """One page (object 3, in the stream) with `objects` numbered from 7 in one
    object stream, its data written by `encode` under `filters`; the page's
    /Properties name the first."""
    out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
    at = {}
    add = object_adder(out, at)
    add(1, b"<< /Type /Catalog /Pages 2 0 R >>")
    add(2, b"<< /Type /Pages /Count 1 /Kids [3 0 R] >>")
    add(4, raw_stream(b"0 0 1 rg 50 50 100 100 re f", b""))
    placed = [(3, b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R "
                  b"/Resources << /Properties << /P0 7 0 R >> >> >>")]
    placed += [(7 + i, body) for i, body in enumerate(objects)]
    header, data = bytearray(), bytearray()
    for num, body in placed:
        header += b"%d %d " % (num, len(data))
        data += body + b"\n"
    add(5, raw_stream(encode(bytes(header + data)), b"/Type /ObjStm /N %d /First %d /Filter %s" % (
        len(placed), len(header), filters)))
    size = 7 + len(objects)
    start = len(out)
    e = bytes([0, 0, 0, 0, 0, 0, 0, 255, 255])
    for num in range(1, size):
        if num == 6:
            e += bytes([1]) + start.to_bytes(4, "big") + bytes(4)
        elif num in at:
            e += bytes([1]) + at[num].to_bytes(4, "big") + bytes(4)
        else:
            index = 0 if num == 3 else num - 6
            e += bytes([2]) + (5).to_bytes(4, "big") + index.to_bytes(4, "big")
    add(6, raw_stream(zlib.compress(e), b"/Type /XRef /Size %d /W [1 4 4] /Root 1 0 R /Filter /FlateDecode"
                      % size))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


def hex_object_stream(n):
    """An object stream of n MB of ASCIIHex data: dictionaries with a line of text each."""
    body = b"<< /Type /Note /Text (%s) >>" % (b"a line of text of a note, " * 3)
    count = (n << 20) // 2 // (len(body) + 8)
    return object_stream_file([body] * count, b"/ASCIIHexDecode",
                              lambda data: data.hex().encode() + b">")


def poorly_compressed_dictionaries(n):
    """n thousand dictionaries of numbers and strings drawn at random, which
    deflate barely compresses, in one object stream."""
    rng = __import__("random").Random(n)
    objects = [b"<< /N %d /V %d.%d /S <%s> >>" % (rng.randrange(10 ** 9), rng.randrange(10 ** 6),
                                                rng.randrange(100), rng.randbytes(12).hex().encode())
               for _ in range(n * 1000)]
    return object_stream_file(objects)


def repeated_references(n):
    """n thousand `1 0 R` in one array in an object stream: a few kilobytes."""
    return object_stream_file([b"[" + b"1 0 R " * (n * 1000) + b"]"])


def spelt_tokens(n):
    """n thousand dictionaries spelling their tokens each way a tokenizer
    reads them: keys with #xx, strings nested and escaped (octal codes cut
    short, a line break escaped), hex strings spaced, comments, reals,
    booleans, null and references, in one object stream."""
    rng = __import__("random").Random(n)
    objects = [b"<< /K#65y%d (a (nested) \\(escaped\\) \\101\\12x \\7 line\\\r\n) %% a comment\n"
               b"/H < %s > /R 1 0 R /V -%d.%d /A [true false null /N#20ame +.5] >>"
               % (rng.randrange(10 ** 6), b" ".join(rng.randbytes(2).hex().encode() for _ in range(4)),
                  rng.randrange(10 ** 6), rng.randrange(100))
               for _ in range(n * 1000)]
    return object_stream_file(objects)


def one_object_per_stream(n, aside=False):
    """n thousand pages, each page and the catalog and tree in an object stream
    of its own, contents beside them: many small streams the check decodes
    one by one (valid: its time is the plain open's, within a tenth). `aside`:
    each stream's dictionary longer than the check reads ahead for a plain one
    and its data a byte past the end of what it inflates, so that every stream
    is read and inflated the long way."""
    pages = n * 1000
    objects = {1: b"<< /Type /Catalog /Pages 2 0 R >>",
               2: b"<< /Type /Pages /Count %d /Kids [%s] >>"
               % (pages, b" ".join(b"%d 0 R" % (3 + 2 * i) for i in range(pages)))}
    for i in range(pages):
        objects[3 + 2 * i] = (b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents %d 0 R"
                              b" /Resources << /ProcSet [/PDF] >> >>" % (4 + 2 * i))
    out = bytearray(b"%PDF-1.5\n")
    at = {}
    add = object_adder(out, at)
    for i in range(pages):
        add(4 + 2 * i, raw_stream(b"0 0 1 rg %d %d 50 50 re f" % (i % 150, i % 150), b""))
    packed = {}
    number = 4 + 2 * pages
    for obj in sorted(objects):
        header = b"%d 0 " % obj
        data = zlib.compress(header + objects[obj] + b"\n") + (b"\n" if aside else b"")
        pad = b" /Pad (%s)" % (b"p" * 600) if aside else b""
        add(number, raw_stream(data, b"/Type /ObjStm /N 1 /First %d /Filter /FlateDecode%s" % (len(header), pad)))
        packed[obj] = number
        number += 1
    xref = number
    start = len(out)
    e = bytes([0, 0, 0, 0, 0, 255, 255])
    for num in range(1, xref + 1):
        place = ((2, packed[num], 0) if num in packed else (1, start, 0) if num == xref
                 else (1, at[num], 0) if num in at else (0, 0, 0))
        e += bytes([place[0]]) + place[1].to_bytes(4, "big") + place[2].to_bytes(2, "big")
    add(xref, raw_stream(e, b"/Type /XRef /Size %d /W [1 4 2] /Root 1 0 R" % (xref + 1)))
    out.extend(b"startxref\n%d\n%%%%EOF\n" % start)
    return bytes(out)


PROBE_STRUCTURE.update({"objstm-hex-data": hex_object_stream,
                        "objstm-one-object-each": one_object_per_stream,
                        "objstm-one-object-each-read-the-long-way": lambda n: one_object_per_stream(n, True),
                        "objstm-poor-dictionaries": poorly_compressed_dictionaries,
                        "objstm-repeated-references": repeated_references,
                        "objstm-spelt-tokens": spelt_tokens})
STRUCTURE_COSTS.update({
    "objstm-one-object-each": ("thousand", "pages each in an object stream of its own, beside the catalog "
                               "and tree in theirs (valid)", 10, 20),
    "objstm-one-object-each-read-the-long-way": ("thousand", "the same, each stream's dictionary past the "
                                                 "read-ahead and a byte after its deflated data (valid)", 10, 20),
    "objstm-hex-data": ("MB", "an object stream of ASCIIHex data (valid: opened, decoded once)", 32, 64),
    "objstm-poor-dictionaries": ("thousand", "dictionaries drawn at random in one object stream, which "
                                 "deflate barely compresses (valid)", 150, 300),
    "objstm-repeated-references": ("thousand", "`1 0 R` in one array in an object stream, a few kilobytes "
                                   "(valid: must not be refused)", 350, 700),
    "objstm-spelt-tokens": ("thousand", "dictionaries in one object stream spelling their tokens each way "
                            "they can be read (valid)", 100, 200),
})


def damaged(name):
    return name.startswith("predictor-")


def measure(cmd, timeout, memory):
    """Wall seconds (None past the timeout), peak kB and exit status of `cmd`."""

    def bound():
        if memory:
            resource.setrlimit(resource.RLIMIT_AS, (memory << 20, memory << 20))

    start = time.monotonic()
    child = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                             start_new_session=True, preexec_fn=bound)
    while True:
        pid, status, usage = os.wait4(child.pid, os.WNOHANG)
        if pid:
            return time.monotonic() - start, usage.ru_maxrss, os.waitstatus_to_exitcode(status), child.stderr.read()
        if time.monotonic() - start > timeout:
            os.killpg(child.pid, signal.SIGKILL)
            _, status, usage = os.wait4(child.pid, 0)
            return None, usage.ru_maxrss, os.waitstatus_to_exitcode(status), child.stderr.read()
        time.sleep(0.005)


def impose(job, settings, path, timeout, memory):
    out = path[:-4] + "_single.pdf"
    if os.path.exists(out):
        os.remove(out)
    cmd = [job, "--date", "16-12-2026", "single", settings, path]
    seconds, peak, status, err = measure(cmd, timeout, memory)
    return cmd, out, seconds, peak, status, err.decode("utf-8", "replace")


def render(reader, path, n, dpi):
    """Page n of `path` as (width, height, rgb bytes), or None where the reader drew nothing."""
    with tempfile.TemporaryDirectory() as tmp:
        image = os.path.join(tmp, "p.ppm")
        if reader == "gs":
            cmd = ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=ppmraw", "-r%d" % dpi,
                   "-dFirstPage=%d" % n, "-dLastPage=%d" % n, "-sOutputFile=" + image, path]
        elif reader == "mutool":
            cmd = ["mutool", "draw", "-q", "-c", "rgb", "-r", str(dpi), "-F", "pnm", "-o", image, path, str(n)]
        else:
            cmd = ["pdftoppm", "-r", str(dpi), "-f", str(n), "-l", str(n), "-singlefile", path, image[:-4]]
        try:
            subprocess.run(cmd, capture_output=True, timeout=60)
        except subprocess.TimeoutExpired:
            return None
        if not os.path.exists(image):
            return None
        data = open(image, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[at + 1:at + 1 + w * h * 3]


def differing(a, b, tolerance=60):
    """Pixels of two renders that differ by more than `tolerance` in a channel, counting
    only pixels inside a flat area of both (edges differ between readers by
    anti-aliasing alone); -1 where either has no image."""
    if a is None or b is None:
        return -1
    if a[:2] != b[:2]:
        return a[0] * a[1]
    w, h = a[:2]

    def flat(p, i):
        c = p[i:i + 3]
        for j in (i - 3, i + 3, i - 3 * w, i + 3 * w, i - 3 * w - 3, i - 3 * w + 3, i + 3 * w - 3, i + 3 * w + 3):
            if max(abs(c[k] - p[j + k]) for k in range(3)) > 16:
                return False
        return True

    n = 0
    pa, pb = a[2], b[2]
    for y in range(1, h - 1):
        for x in range(1, w - 1):
            i = 3 * (y * w + x)
            if max(abs(pa[i + k] - pb[i + k]) for k in range(3)) > tolerance and flat(pa, i) and flat(pb, i):
                n += 1
    return n


def page_count(path):
    r = subprocess.run(["qpdf", "--show-npages", path], capture_output=True, text=True)
    return int(r.stdout.strip() or 0)


READERS = ("gs", "mutool", "pdftoppm")
NOISE = 8  # differing pixels a page may show from anti-aliasing alone


def run_look(name, folder, args, settings):
    path = os.path.join(folder, name + ".pdf")
    cmd, out, seconds, _, status, err = impose(args.job, settings, path, args.timeout, args.memory)
    if status != 0 or seconds is None:
        return False, "job failed (exit %d): %s" % (status, err.strip()[-300:]), cmd
    ok, said = check(out)
    notes = [] if ok else ["qpdf --check: " + said.strip().replace("\n", " ")[-200:]]
    pages = page_count(path)
    if page_count(out) != pages:
        notes.append("%d sheets for %d pages" % (page_count(out), pages))
    failed = bool(notes)
    for n in range(1, pages + 1):
        inputs = {r: render(r, path, n, args.dpi) for r in READERS}
        if all(i is None or not i[2].strip(b"\xff") for i in inputs.values()):
            notes.append("p%d: no reader draws anything on the input" % n)
        sheets = {r: render(r, out, n, args.dpi) for r in READERS}
        base = inputs["gs"]
        disagree = [r for r in READERS[1:] if differing(base, inputs[r]) > NOISE]
        differ = {r: differing(inputs[r], sheets[r]) for r in READERS}
        bad = [r for r in READERS if differ[r] > NOISE or differ[r] < 0]
        if disagree:
            notes.append("p%d: readers disagree on the input (%s differ from gs)" % (n, ", ".join(disagree)))
        if bad:
            notes.append("p%d: sheet differs in %s" % (n, ", ".join(
                "%s (%s px)" % (r, differ[r] if differ[r] >= 0 else "no image") for r in bad)))
            # Where the readers disagree on the input, a sheet that draws what one of
            # them draws is no fault of the copier's.
            for r in bad:
                like = [o for o in READERS if 0 <= differing(inputs[o], sheets[r]) <= NOISE]
                if like:
                    notes.append("p%d: %s's sheet draws what %s draws from the input" % (n, r, ", ".join(like)))
                else:
                    failed = True
    return not failed, "; ".join(notes) or "same in gs, mutool, pdftoppm", cmd


DECODED = {"shared-big-ap-own-res"}


def run_cost(name, folder, args, settings):
    rows, notes, failed = [], [], False
    for size in ("small", "large"):
        path = os.path.join(folder, "%s-%s.pdf" % (name, size))
        cmd, out, seconds, peak, status, err = impose(args.job, settings, path, args.timeout, args.memory)
        insize = os.path.getsize(path)
        outsize = os.path.getsize(out) if os.path.exists(out) and seconds is not None else 0
        copy = os.path.join(folder, "qpdf-copy.pdf")
        # Appearances are decoded as they are copied: where one is most of the
        # input, qpdf is timed decoding the file too.
        decode = ["--stream-data=uncompress"] if name in DECODED else []
        base, _, _, _ = measure(["qpdf"] + decode + [path, copy], args.timeout, args.memory)
        rows.append((seconds, peak, outsize, insize, status, cmd))
        if seconds is not None and base is not None and seconds > 1 and seconds > 5 * base:
            notes.append("%s: %.1f x the time of qpdf copying the file (%.2f s)" % (size, seconds / base, base))
            failed = True
        if peak > (100 << 10) and peak > 200 * insize / 1024:
            notes.append("%s: peak memory %d MB for a %d kB input" % (size, peak >> 10, insize >> 10))
            failed = True
        if seconds is None:
            notes.append("%s: past %g s" % (size, args.timeout))
            failed = True
        elif status != 0:
            # A refusal with a reason is no fault here, but for files qpdf repairs;
            # what it cost still counts.
            said = " ".join(line[9:] for line in err.splitlines() if line.startswith("message: "))
            notes.append("%s: exit %d: %s" % (size, status, said or err.strip()[-200:]))
            failed = failed or not said or name.startswith("repair-")
        else:
            ok, said = check(out, damaged(name))
            if not ok:
                notes.append("%s: qpdf --check: %s" % (size, said.strip()[-200:]))
                failed = True
            if outsize > 4 * insize and outsize > (1 << 20):
                notes.append("%s: output %.1f x input" % (size, outsize / insize))
                failed = True
    (s0, m0, o0, i0, _, _), (s1, m1, o1, i1, _, cmd) = rows
    if s0 is not None and s1 is not None:
        for what, a, b, floor in (("time", s0, s1, 0.5), ("memory", m0, m1, 60000), ("output", o0, o1, 200000)):
            if b > floor and a > 0 and b / a > 2.5:
                notes.append("%s grows %.1f x" % (what, b / a))
                failed = True
    shown = " | ".join("%s %s s %d MB out %d kB (in %d kB)" % (
        size, "%.2f" % s if s is not None else ">%g" % args.timeout, m // 1024, o // 1024, i // 1024)
        for size, (s, m, o, i, _, _) in zip(("small", "large"), rows))
    return not failed, shown + ("; " + "; ".join(notes) if notes else ""), cmd


def make(folder, name):
    made = []
    if name in STRUCTURE_COSTS:
        _, _, small, large = STRUCTURE_COSTS[name]
        for size, n in (("small", small), ("large", large)):
            with open(os.path.join(folder, "%s-%s.pdf" % (name, size)), "wb") as f:
                f.write(structure_pdf(name, n))
        return
    if name in LOOKS:
        doc = pdf()
        root = LOOKS[name][1](doc)
        made.append(os.path.join(folder, name + ".pdf"))
        doc.save(made[-1], root)
    else:
        _, _, small, large, maker = COSTS[name]
        for size, n in (("small", small), ("large", large)):
            doc = pdf()
            root = maker(doc, n)
            made.append(os.path.join(folder, "%s-%s.pdf" % (name, size)))
            doc.save(made[-1], root)
    for path in made:
        ok, said = check(path, damaged(name))
        if not ok:
            sys.exit("%s: qpdf --check fails on the input:\n%s" % (path, said))


def main():
    cli = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    cli.add_argument("outdir")
    cli.add_argument("--only", help="comma-separated case names")
    cli.add_argument("--job", help="tessarin_job to run the cases through")
    cli.add_argument("--timeout", type=float, default=60, help="seconds a job may take")
    cli.add_argument("--memory", type=int, default=4096, help="MB of address space a job may take")
    cli.add_argument("--dpi", type=int, default=36, help="resolution of the renders")
    args = cli.parse_args()
    every = list(LOOKS) + list(COSTS) + list(STRUCTURE_COSTS)
    names = args.only.split(",") if args.only else every
    for name in names:
        if name not in every:
            cli.error("no case %s; the cases: %s" % (name, ", ".join(every)))
    os.makedirs(args.outdir, exist_ok=True)
    settings = os.path.join(args.outdir, "single.txt")
    with open(settings, "w") as f:
        f.write(SETTINGS)
    if args.job:
        args.job = os.path.abspath(args.job)
    failures = 0
    for name in names:
        make(args.outdir, name)
        if not args.job:
            what = LOOKS.get(name) or COSTS.get(name, STRUCTURE_COSTS.get(name))[:2]
            print("%s: %s" % (name, what[-1 if name not in LOOKS else 0]))
            continue
        runner = run_look if name in LOOKS else run_cost
        ok, said, cmd = runner(name, args.outdir, args, settings)
        failures += not ok
        print("%-28s %-4s %s" % (name, "ok" if ok else "FAIL", said), flush=True)
        if not ok:
            print("%28s      %s" % ("", shlex.join(cmd)), flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
