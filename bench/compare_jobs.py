#!/usr/bin/env python3
"""Runs the same jobs through two builds of tessarin_job and compares them.

    compare_jobs.py BEFORE_JOB AFTER_JOB WORKDIR [PDF or FOLDER ...]
                    [--extra-settings MODULE/VARIANT,...] [--jobs N]

Generates a few inputs (mixed boxes, every /Rotate, a crop box under 1 pt,
crop boxes no height and a hair high, odd and even page counts, ASCII85 +
Flate content, a hidden layer, an output intent, pages in a /UserUnit of 2, a
graphics state that calls itself a page, a version that does not exist, Type 3
glyphs without resources that draw a form drawing the page's image, that
cannot be read, or whose predictor asks for rows of a gigabyte, pages sharing
one content stream, pages inheriting a direct /Resources, text fields whose
appearances use the form's /DR, a form with resources over one without, a
soft mask's group without resources, stamps on pages inheriting resources, a
footer every page's /Contents lists, closed or leaving its colour, or after
content that leaves a turned matrix, a glyph through a chain of filters with
rows of 16 MB, a direct Type 3 font whose glyph shows another of its glyphs,
stamps without resources shared by pages whose resources differ), runs every module with a few settings files
on each through both programs with a fixed date, and compares exit status,
messages, output names, header version, page count, MediaBox and the decoded
content and matrix of every page and of every form it draws. Every output of
the second program is also checked with `qpdf --check`, `mutool draw` and
Ghostscript's nullpage device; a render error its input shows already is not
counted.

Further PDFs (a test suite's files, the break cases' inputs) are run too,
with the settings --extra-settings names (single/reading unless told); a
file the first program imposed and the second refuses, a run that times out
or dies of a signal is a check failure.

A development tool: it prints the differences and the check failures, and
exits 1 when any check failed.
"""

import argparse
import base64
import concurrent.futures
import json
import os
import re
import shutil
import subprocess
import sys
import zlib

from pdfgen import a85, glyph, number, pdf

# ---- inputs -------------------------------------------------------------------------------


def page_content(n, w, h):
    # A frame, a diagonal and the page number: placement and turns show in renders.
    return ("0 0 0 1 K 2 w 5 5 %.2f %.2f re S 0 0 m %.2f %.2f l S "
            "BT /F1 24 Tf 20 %.2f Td (Page %d) Tj ET" % (w - 10, h - 10, w, h, h / 2, n)).encode()


def make_input(path, pages, ascii85=False, layer=False, intent=False, version="1.4",
               catalog_version=None, impostor=False):
    """pages: list of dicts with media (w, h), optional crop (l, b, r, t), rotate, user_unit.
    impostor: every page draws a band at half opacity through a graphics state that says
    it is a /Page."""
    doc = pdf(version)
    catalog = doc.reserve()
    tree = doc.reserve()
    font = doc.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    ocg_on = ocg_off = None
    state = doc.add("<< /Type /Page /CA 0.5 /ca 0.5 >>") if impostor else None
    if layer:
        ocg_on = doc.add("<< /Type /OCG /Name (Visible) >>")
        ocg_off = doc.add("<< /Type /OCG /Name (Die line) >>")
    kids = []
    for n, p in enumerate(pages, 1):
        w, h = p["media"]
        data = page_content(n, w, h)
        if impostor:
            data += b" q /Half gs 0 1 1 0 k 20 20 %.2f 40 re f Q" % (w - 40)
        if layer:
            data += (b" /OC /On BDC 1 0 0 0 k 30 30 40 40 re f EMC"
                     b" /OC /Off BDC 0 1 0 0 k 90 30 40 40 re f EMC")
        if ascii85:
            content = doc.stream("/Filter [/ASCII85Decode /FlateDecode]", a85(zlib.compress(data)))
        else:
            content = doc.stream("/Filter /FlateDecode", zlib.compress(data))
        props = " /Properties << /On %d 0 R /Off %d 0 R >>" % (ocg_on, ocg_off) if layer else ""
        if impostor:
            props += " /ExtGState << /Half %d 0 R >>" % state
        extra = ""
        if "crop" in p:
            extra += " /CropBox [%s]" % " ".join(number(x) for x in p["crop"])
        if p.get("rotate"):
            extra += " /Rotate %d" % p["rotate"]
        if p.get("user_unit"):
            extra += " /UserUnit %g" % p["user_unit"]
        kids.append(doc.add("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %g %g]%s "
                            "/Resources << /Font << /F1 %d 0 R >>%s >> /Contents %d 0 R >>"
                            % (tree, w, h, extra, font, props, content)))
    doc.set(tree, "<< /Type /Pages /Kids [%s] /Count %d >>"
            % (" ".join("%d 0 R" % k for k in kids), len(kids)))
    cat = "<< /Type /Catalog /Pages %d 0 R" % tree
    if catalog_version:
        cat += " /Version /%s" % catalog_version
    if layer:
        cat += (" /OCProperties << /OCGs [%d 0 R %d 0 R] /D << /ON [%d 0 R] /OFF [%d 0 R]"
                " /Order [%d 0 R %d 0 R] >> >>" % (ocg_on, ocg_off, ocg_on, ocg_off, ocg_on, ocg_off))
    if intent:
        profile = doc.stream("/N 4", b"not a real profile, only its bytes travel" * 20)
        cat += (" /OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier"
                " (FOGRA39) /Info (Coated FOGRA39) /DestOutputProfile %d 0 R >>]" % profile)
    doc.set(catalog, cat + " >>")
    doc.save(path, catalog)


def make_inputs(folder):
    a4 = (595.28, 841.89)
    inputs = {
        # mixed boxes: crop, a crop under 1 pt wide (the media box counts), one page a hair larger
        "mixed": [{"media": a4}, {"media": (615.28, 861.89), "crop": (10, 10, 605.28, 851.89)},
                  {"media": a4, "crop": (0, 0, 0.5, 841.89)}, {"media": (596.0, 842.5)},
                  {"media": a4}, {"media": a4}, {"media": a4}],
        # crop boxes no height and a hair high: the media box counts
        "flatcrop": [{"media": a4, "crop": (0, 400, 595.28, 400)},
                     {"media": a4, "crop": (0, 0, 595.28, 0.00001)}, {"media": a4}],
        # quarter turns only, an even count; half turns only, an odd count
        "turned": [{"media": a4, "rotate": r} for r in (90, -90, 270, 90, 90, 270)],
        "upside": [{"media": a4, "rotate": r} for r in (0, 180, -180, 0, 180)],
        # a small landscape card, an odd count
        "cards": [{"media": (255.12, 155.91)} for _ in range(5)],
        # a long book page count
        "book": [{"media": (419.53, 595.28)} for _ in range(28)],
    }
    paths = {}
    for name, pages in inputs.items():
        paths[name] = os.path.join(folder, name + ".pdf")
        make_input(paths[name], pages)
    paths["ascii85"] = os.path.join(folder, "ascii85.pdf")
    make_input(paths["ascii85"], [{"media": a4} for _ in range(6)], ascii85=True)
    paths["layered"] = os.path.join(folder, "layered.pdf")
    make_input(paths["layered"], [{"media": a4} for _ in range(4)], layer=True, intent=True,
               catalog_version="1.7")
    # A5 in a unit of 2 points: A4 on the sheet
    paths["units"] = os.path.join(folder, "units.pdf")
    make_input(paths["units"], [{"media": (297.64, 420.945), "user_unit": 2} for _ in range(4)])
    paths["impostor"] = os.path.join(folder, "impostor.pdf")
    make_input(paths["impostor"], [{"media": a4} for _ in range(3)], impostor=True)
    paths["version"] = os.path.join(folder, "version.pdf")
    make_input(paths["version"], [{"media": a4} for _ in range(2)], version="9.9",
               catalog_version="3.0")
    paths.update(make_resource_inputs(folder))
    return paths


def make_resource_inputs(folder):
    """Inputs whose resources are shared or looked up in unusual ways: Type 3 glyphs
    without resources, a shared content stream, inherited and form-wide resources."""
    w, h = 595.28, 841.89
    made = {}

    def save(name, doc, pages, node_entries="", catalog_entries=""):
        made[name] = os.path.join(folder, name + ".pdf")
        doc.save(made[name], doc.pages(pages, node_entries, catalog_entries))

    def page(resources, content, extra=""):
        return "/MediaBox [0 0 %s %s] /Resources %s /Contents %d 0 R%s" % (
            number(w), number(h), resources, content, extra)

    def content(doc, n, more=""):
        return doc.flate("", page_content(n, w, h) + more.encode())

    def image(doc, cmyk):
        # 2 x 2 samples of one colour
        return doc.stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceCMYK"
                          " /BitsPerComponent 8", bytes(cmyk) * 4)

    helvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    shows_a = " BT /T3 1 Tf 100 0 0 100 100 500 Tm (a) Tj ET"

    # Each page's glyph draws a form without resources, which draws that page's image.
    doc = pdf()
    font = doc.type3(doc.flate("", glyph("/Fm Do", coloured=True)))
    form = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1000 1000]",
                     "q 1000 0 0 1000 0 0 cm /Im Do Q")
    f1 = doc.add(helvetica)
    save("glyphform", doc, [page("<< /Font << /F1 %d 0 R /T3 %d 0 R >> /XObject << /Fm %d 0 R"
                                 " /Im %d 0 R >> >>" % (f1, font, form, image(doc, c)),
                                 content(doc, n, shows_a))
                            for n, c in ((1, (255, 0, 0, 0)), (2, (0, 0, 255, 0)))])

    # A glyph that cannot be read (a stray parenthesis), on pages each with its own
    # resources object.
    doc = pdf()
    font = doc.type3(doc.flate("", glyph(") q 1000 0 0 1000 0 0 cm /Im Do Q", coloured=True)))
    f1 = doc.add(helvetica)
    pages = []
    for n in range(1, 4):
        resources = doc.add("<< /Font << /F1 %d 0 R /T3 %d 0 R >> /XObject << /Im %d 0 R >> >>"
                            % (f1, font, image(doc, (0, 60 * n, 0, 0))))
        pages.append(page("%d 0 R" % resources, content(doc, n, shows_a)))
    save("strayglyph", doc, pages)

    # A glyph whose predictor asks for rows of a gigabyte.
    doc = pdf()
    proc = doc.stream("/Filter /FlateDecode /DecodeParms << /Predictor 15 /Columns 1073741824 >>",
                      zlib.compress(glyph("0 0 m 1000 1000 l S").encode()))
    resources = "<< /Font << /F1 %d 0 R /T3 %d 0 R >> >>" % (doc.add(helvetica), doc.type3(proc))
    save("predictor", doc, [page(resources, content(doc, n, shows_a)) for n in (1, 2)])

    # Pages sharing one content stream.
    doc = pdf()
    shared = content(doc, 1)
    resources = "<< /Font << /F1 %d 0 R >> >>" % doc.add(helvetica)
    save("sharedcontent", doc, [page(resources, shared) for _ in range(3)])

    # Pages inheriting a direct /Resources from the page tree.
    doc = pdf()
    resources = " /Resources << /Font << /F1 %d 0 R >> >>" % doc.add(helvetica)
    save("inherited", doc, ["/MediaBox [0 0 %s %s] /Contents %d 0 R" % (number(w), number(h),
                                                                        content(doc, n))
                            for n in range(1, 4)], node_entries=resources)

    # Text fields that print, their appearances naming a font only the form's /DR holds.
    doc = pdf()
    helv = doc.add(helvetica[:-3] + " /Encoding /WinAnsiEncoding >>")
    resources = "<< /Font << /F1 %d 0 R >> >>" % doc.add(helvetica)
    pages, fields = [], []
    for n in (1, 2):
        annots = []
        for k in (1, 2):
            ap = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 150 20]",
                           "/Tx BMC q BT /Helv 12 Tf 0 g 2 5 Td (Field %d.%d) Tj ET Q EMC" % (n, k))
            annots.append(doc.add("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f%d_%d) /V (Field"
                                  " %d.%d) /F 4 /Rect [100 %d 250 %d] /DA (/Helv 12 Tf 0 g)"
                                  " /AP << /N %d 0 R >> >>" % (n, k, n, k, 100 * k, 100 * k + 20, ap)))
        fields += annots
        pages.append(page(resources, content(doc, n),
                          " /Annots [%s]" % " ".join("%d 0 R" % a for a in annots)))
    save("widgets", doc, pages, catalog_entries=" /AcroForm << /Fields [%s] /DR << /Font <<"
         " /Helv %d 0 R >> >> /DA (/Helv 0 Tf 0 g) >>" % (" ".join("%d 0 R" % f for f in fields),
                                                           helv))

    # A form with resources drawing a form without, which draws /Im: its own
    # resources' image, whatever each page binds to /Im.
    doc = pdf()
    inner = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1000 1000]", "q 1000 0 0 1000 0 0 cm /Im Do Q")
    outer = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 1000 1000] /Resources << /XObject << /In %d 0 R"
                      " /Im %d 0 R >> >>" % (inner, image(doc, (0, 0, 0, 255))), "/In Do")
    f1 = doc.add(helvetica)
    save("formoverform", doc, [page("<< /Font << /F1 %d 0 R >> /XObject << /Out %d 0 R /Im %d 0 R >> >>"
                                    % (f1, outer, image(doc, c)),
                                    content(doc, n, " q 0.2 0 0 0.2 100 400 cm /Out Do Q"))
                               for n, c in ((1, (255, 0, 0, 0)), (2, (0, 0, 255, 0)))])

    # A soft mask whose group has no resources and paints the page's image.
    doc = pdf()
    group = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 595 842] /Group << /S /Transparency"
                      " /CS /DeviceGray >>", "q 300 0 0 842 0 0 cm /Wh Do Q")
    white = doc.stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray"
                       " /BitsPerComponent 8", b"\xff")
    resources = ("<< /Font << /F1 %d 0 R >> /XObject << /Wh %d 0 R >> /ExtGState << /SM << /Type /ExtGState"
                 " /SMask << /S /Luminosity /G %d 0 R >> >> >> >>" % (doc.add(helvetica), white, group))
    save("softmask", doc, [page(resources, content(doc, n, " q /SM gs 0 0 1 0 k 50 300 500 300 re f Q"))
                           for n in (1, 2)])

    # Pages inheriting their resources, each with a stamp that prints.
    doc = pdf()
    stamp = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "0 1 0 0 k 0 0 60 60 re f")
    node = " /Resources << /Font << /F1 %d 0 R >> >>" % doc.add(helvetica)
    save("stamps", doc, ["/MediaBox [0 0 %s %s] /Contents %d 0 R /Annots [%d 0 R]"
                         % (number(w), number(h), content(doc, n),
                            doc.add("<< /Type /Annot /Subtype /Stamp /Rect [400 700 460 760] /F 4"
                                    " /AP << /N %d 0 R >> >>" % stamp))
                         for n in range(1, 4)], node_entries=node)

    # A footer every page lists after its own content: one that closes what
    # it opens, and one that leaves the colour changed for what follows.
    for name, footer in (("sharedpart", "q 0 0 0 1 k 50 20 495 10 re f Q"),
                         ("sharedstate", "0 1 1 0 k 50 20 495 10 re f")):
        doc = pdf()
        shared = doc.flate("", footer)
        resources = "<< /Font << /F1 %d 0 R >> >>" % doc.add(helvetica)
        save(name, doc, ["/MediaBox [0 0 %s %s] /Resources %s /Contents [%d 0 R %d 0 R %d 0 R]"
                         % (number(w), number(h), resources, content(doc, n), shared,
                            doc.flate("", "50 50 20 20 re f"))
                         for n in range(1, 4)])

    # A direct Type 3 font without resources whose glyph "a" shows its glyph "b"
    # through the page's names; "b" draws the page's image.
    doc = pdf()
    a = doc.flate("", glyph("BT /T3 1 Tf (b) Tj ET", coloured=True))
    b = doc.flate("", glyph("q 1000 0 0 1000 0 0 cm /Im Do Q", coloured=True))
    t3 = ("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0]"
          " /CharProcs << /a %d 0 R /b %d 0 R >> /Encoding << /Type /Encoding /Differences [97 /a /b] >>"
          " /FirstChar 97 /LastChar 98 /Widths [1000 1000] >>" % (a, b))
    f1 = doc.add(helvetica)
    save("directt3", doc, [page("<< /Font << /F1 %d 0 R /T3 %s >> /XObject << /Im %d 0 R >> >>"
                                % (f1, t3, image(doc, c)), content(doc, n, shows_a))
                           for n, c in ((1, (0, 255, 255, 0)), (2, (255, 0, 255, 0)))])

    # One stamp without resources on every page, each page's resources its own:
    # one stamp shows text in the pages' /F1, the other draws a square.
    doc = pdf()
    f1 = doc.add(helvetica)
    text = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "BT /F1 12 Tf 5 20 Td (Stamp) Tj ET")
    square = doc.flate("/Type /XObject /Subtype /Form /BBox [0 0 60 60]", "0 1 0 0 k 0 0 60 60 re f")
    annots = " /Annots [%d 0 R %d 0 R]" % tuple(
        doc.add("<< /Type /Annot /Subtype /Stamp /Rect [%d 700 %d 760] /F 4 /AP << /N %d 0 R >> >>"
                % (x, x + 60, ap)) for x, ap in ((300, text), (400, square)))
    save("sharedstampsown", doc, [page("<< /Font << /F1 %d 0 R >> /Properties << /P%d << >> >> >>" % (f1, n),
                                       content(doc, n), annots) for n in range(1, 4)])

    # A footer every page lists after its own content, which leaves a flipped
    # and scaled matrix in force, closed by a last part.
    doc = pdf()
    shared = doc.flate("", "q 0 0 0 1 k 50 20 495 10 re f Q")
    resources = "<< /Font << /F1 %d 0 R >> >>" % doc.add(helvetica)
    save("sharedpartcm", doc, ["/MediaBox [0 0 %s %s] /Resources %s /Contents [%d 0 R %d 0 R %d 0 R]"
                               % (number(w), number(h), resources,
                                  doc.flate("", b"q 0.75 0 0 -0.75 0 %s cm " % number(h).encode()
                                            + page_content(n, w, h)), shared, doc.flate("", "Q"))
                               for n in range(1, 4)])

    # A glyph decoded through eight filters whose rows ask for 16 MB each.
    doc = pdf()
    data = glyph("0 0 m 1000 1000 l S").encode()
    for _ in range(8):
        data = zlib.compress(b"\0" + data)
    proc = doc.stream("/Filter [%s] /DecodeParms [%s]" % (" ".join(["/FlateDecode"] * 8),
                                                         " ".join(["<< /Predictor 12 /Columns 16777216 >>"] * 8)),
                      data)
    resources = "<< /Font << /F1 %d 0 R /T3 %d 0 R >> >>" % (doc.add(helvetica), doc.type3(proc))
    save("filterchain", doc, [page(resources, content(doc, n, shows_a)) for n in (1, 2)])
    return made


# ---- settings -----------------------------------------------------------------------------

FRAME = ("pref_unit=mm\nsize_tol=1\nsh_wd=700\nsh_ht=1000\nprt_wd=680\nprt_ht=980\n"
         "rows=\ncolumns=\nxg=\nyg=\nleft_margin=\nbottom_margin=\nauto_rotate=1\n"
         "centre_page=0\nequal_margins=0\nbleed=0.00\nbleed_length=5.00\nbleed_offset=1.00\n"
         "cut_mark_color=0 0 0 1\ncut_marks=1\ninner=0\nsheet_centre=0\nopa=0\nlmark=0\n"
         "job_desc=[filename] [date]\njob_desc_size=10\n")

# The book window has no sheet or grid fields: its sheet follows from the pages.
BOOK_FRAME = "pref_unit=mm\nsize_tol=1\nbleed=0.00\ncut_marks=1\n"

SETTINGS = {
    "ups": {
        "plain": FRAME + "duplex=1\nflip_back=0\nhead=0\n",
        "inner": FRAME.replace("inner=0", "inner=1").replace("xg=", "xg=3").replace("yg=", "yg=3")
        + "duplex=1\nflip_back=1\nhead=1\n",
        "centre": FRAME.replace("centre_page=0", "centre_page=1").replace("sheet_centre=0",
                                                                         "sheet_centre=1")
        + "duplex=0\nflip_back=0\nhead=0\nopa=1\n",
        "grid": FRAME.replace("rows=", "rows=2").replace("columns=", "columns=2")
        .replace("auto_rotate=1", "auto_rotate=0") + "duplex=1\nflip_back=0\nhead=0\nlmark=1\n",
    },
    "turn": {
        "plain": FRAME + "turn=1\n",
        "marks": FRAME.replace("sheet_centre=0", "sheet_centre=1") + "turn=1\n",
    },
    "tumble": {
        "plain": FRAME + "tumble=1\n",
        "marks": FRAME.replace("sheet_centre=0", "sheet_centre=1") + "tumble=1\n",
    },
    "single": {
        "reading": FRAME + "duplex=0\nflip_back=0\ncut_stack=0\njob_location=Right Bottom\nlayout=\n",
        "stack": FRAME.replace("xg=", "xg=3,4").replace("yg=", "yg=2") +
        "duplex=1\nflip_back=1\ncut_stack=1\njob_location=Bottom Right\nlayout=\n",
    },
    "book": {
        "saddle": BOOK_FRAME + "hor=Hor\nsec_pages=\nmin_pages=\nodd_sec_no=1\ncustom_sec=\n"
        "before_last=0\nlast_rotate=0\ndesc=[filename]\ncentre_bleed=1\nextra=0.00\nthick=0.10\n"
        "creep_scale=1\ncut_color=0 0 0 1\necut_marks=1\necut_color=0 0 0 1\nsec_mark=0\n"
        "scut_color=0 0 0 1\nsm_width=3\n",
        "sections": BOOK_FRAME + "hor=Ver\nsec_pages=8\nmin_pages=4\nodd_sec_no=1\ncustom_sec=\n"
        "before_last=1\nlast_rotate=1\ndesc=[filename]\ncentre_bleed=0\nextra=0.00\nthick=0.20\n"
        "creep_scale=0\ncut_color=0 0 0 1\necut_marks=0\necut_color=0 0 0 1\nsec_mark=1\n"
        "scut_color=0 0 0 1\nsm_width=3\n",
    },
}


# ---- reading outputs ----------------------------------------------------------------------


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, errors="replace", **kw)


def summary(path):
    """Page count, MediaBoxes and the decoded content of each page and of every form it draws."""
    # A stream qpdf cannot decode (a predictor it refuses to set up) ends its
    # JSON halfway: such a file is read with its streams as stored.
    for level in ("all", "none"):
        r = subprocess.run(["qpdf", "--json=2", "--json-stream-data=inline", "--decode-level=" + level,
                            path], capture_output=True, timeout=RUN_TIMEOUT)
        try:
            doc = json.loads(r.stdout)
            break
        except ValueError:
            if level == "none":
                raise
    objects = doc["qpdf"][1]

    def obj(ref):
        return objects.get("obj:" + ref) if isinstance(ref, str) and ref.endswith(" R") else None

    def value(v):
        o = obj(v)
        return o.get("value", o.get("stream")) if o else v

    def data(ref):
        s = obj(ref)["stream"]
        return base64.b64decode(s.get("data", "")).decode("latin-1")

    def forms(resources, seen, depth=0):
        out = []
        # Resources or a category of them may be anything in a damaged input.
        res = value(resources)
        xobjects = value(res.get("/XObject", {})) if isinstance(res, dict) else None
        if not isinstance(xobjects, dict):
            return out
        for name in sorted(xobjects):
            ref = xobjects[name]
            s = obj(ref)
            if not s or "stream" not in s or ref in seen or depth > 8:
                continue
            seen.add(ref)
            d = s["stream"]["dict"]
            if d.get("/Subtype") == "/Form":
                out.append((name, d.get("/BBox"), d.get("/Matrix"), data(ref)))
                out += forms(d.get("/Resources"), seen, depth + 1)
        return out

    pages = []
    for p in doc["pages"]:
        page = value(p["object"])
        contents = page.get("/Contents")
        refs = contents if isinstance(contents, list) else [contents]
        text = "".join(data(c) for c in refs if c)
        pages.append({"media": value(page.get("/MediaBox")), "content": text,
                      "forms": forms(page.get("/Resources"), set())})
    return pages


def header_version(path):
    with open(path, "rb") as f:
        return f.read(8).decode("latin-1")


RENDERERS = {
    "mutool draw": ["mutool", "draw", "-o", "/dev/null", "-F", "pgm", "-r", "20"],
    "gs": ["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=nullpage"],
}


def render_errors(renderer, path):
    """The renderer's exit status and the lines it printed that speak of an error."""
    try:
        r = run(RENDERERS[renderer] + [path], timeout=RUN_TIMEOUT)
    except subprocess.TimeoutExpired:
        return "timeout", {"timed out"}, "timed out"
    text = r.stdout + r.stderr
    return r.returncode, {line.strip() for line in text.splitlines() if "error" in line.lower()}, text


def checks(path, source, known):
    """What is wrong with `path` that is not wrong with its input `source` already:
    a glyph the input cannot draw is copied as it is. `known` caches the input's
    errors by renderer and input."""
    problems = []
    r = run(["qpdf", "--check", path], timeout=RUN_TIMEOUT)
    if r.returncode != 0 or "No syntax or stream encoding errors" not in r.stdout:
        problems.append("qpdf --check: " + (r.stdout + r.stderr).strip()[-400:])
    for renderer, cmd in RENDERERS.items():
        if not shutil.which(cmd[0]):
            continue
        if (renderer, source) not in known:
            known[renderer, source] = render_errors(renderer, source)[:2]
        status, errors, text = render_errors(renderer, path)
        input_status, input_errors = known[renderer, source]
        if (status != 0 and input_status == 0) or errors - input_errors:
            problems.append(renderer + ": " + text.strip()[-400:])
    return problems


def numbers_close(a, b):
    """Content that differs only in the digits of its numbers (to 0.0005) is the same."""
    ta, tb = re.split(r"(-?\d*\.?\d+)", a), re.split(r"(-?\d*\.?\d+)", b)
    if len(ta) != len(tb):
        return False
    for i, (x, y) in enumerate(zip(ta, tb)):
        if i % 2 == 0:
            if x != y:
                return False
        elif abs(float(x) - float(y)) > 0.0005:
            return False
    return True


def compare_case(before, after, work, module, variant, settings, name, source, known):
    """Runs one input through both programs; answers (differences, failures, outputs)."""
    differences, failures, outputs = [], [], 0
    results = []
    for side, program in (("before", before), ("after", after)):
        folder = os.path.join(work, side, module + "-" + variant)
        os.makedirs(folder, exist_ok=True)
        copy = os.path.join(folder, name + ".pdf")
        shutil.copy(source, copy)
        try:
            r = run([program, "--date", "16-12-2026", module, settings, copy], timeout=RUN_TIMEOUT)
            status, stdout, stderr = r.returncode, r.stdout, r.stderr
        except subprocess.TimeoutExpired:
            status, stdout, stderr = "timeout", "", ""
        names = [os.path.basename(n) for n in stdout.split()]
        try:
            pages = [summary(os.path.join(folder, n)) for n in names]
        except (ValueError, KeyError, TypeError, subprocess.TimeoutExpired) as e:
            pages = []
            failures.append("%s/%s/%s: %s output not read: %s" % (module, variant, name, side, e))
        versions = [header_version(os.path.join(folder, n)) for n in names]
        results.append((status, stderr.replace(folder, "DIR"), names, pages,
                        [os.path.join(folder, n) for n in names], versions))
    label = "%s/%s/%s" % (module, variant, name)
    (s1, e1, n1, p1, _, v1), (s2, e2, n2, p2, files, v2) = results
    if (s1, e1, n1) != (s2, e2, n2):
        differences.append("%s: status/messages/names %r -> %r" % (label, (s1, e1, n1), (s2, e2, n2)))
    if s2 != s1 and n1 and not n2:
        failures.append("%s: the build before wrote %r, this one refuses: %s" % (label, n1, e2.strip()[-300:]))
    if s2 == "timeout" or (isinstance(s2, int) and s2 < 0):
        failures.append("%s: %s" % (label, "timed out" if s2 == "timeout" else "signal %d" % -s2))
    if v1 != v2:
        differences.append("%s: header %r -> %r" % (label, v1, v2))
    for f in files:
        outputs += 1
        failures += ["%s: %s" % (label, p) for p in checks(f, source, known)]
    for a, b in zip(p1, p2):
        if len(a) != len(b):
            differences.append("%s: %d pages -> %d" % (label, len(a), len(b)))
            continue
        for i, (x, y) in enumerate(zip(a, b), 1):
            if x["media"] != y["media"]:
                differences.append("%s p%d: MediaBox %s -> %s" % (label, i, x["media"], y["media"]))
            if x["content"] != y["content"]:
                kind = "numbers only" if numbers_close(x["content"], y["content"]) else "CONTENT"
                differences.append("%s p%d: page content differs (%s)" % (label, i, kind))
            fx = [(f[0], f[2], f[3]) for f in x["forms"]]
            fy = [(f[0], f[2], f[3]) for f in y["forms"]]
            if fx != fy:
                differences.append("%s p%d: forms differ (%d -> %d forms)" % (label, i, len(fx), len(fy)))
    return differences, failures, outputs


RUN_TIMEOUT = 120


def main():
    parser = argparse.ArgumentParser(description="Runs the same jobs through two builds and compares them.")
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("work")
    parser.add_argument("extra", nargs="*",
                        help="further input PDFs or folders of them (a suite, the break cases)")
    parser.add_argument("--extra-settings", default="single/reading",
                        help="module/variant pairs, comma-separated, the further inputs are run with")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    before, after, work = args.before, args.after, args.work
    os.makedirs(work, exist_ok=True)
    inputs = make_inputs(work)
    further = {}
    for item in args.extra:
        paths = [os.path.join(item, f) for f in sorted(os.listdir(item))] if os.path.isdir(item) else [item]
        for path in paths:
            if path.lower().endswith(".pdf"):
                further["x-" + re.sub(r"[^A-Za-z0-9_.-]", "_", os.path.basename(path)[:-4])] = path
    wanted = {tuple(pair.split("/", 1)) for pair in args.extra_settings.split(",") if pair}
    tasks = []
    for module, variants in SETTINGS.items():
        for variant, text in variants.items():
            settings = os.path.join(work, "%s-%s.txt" % (module, variant))
            with open(settings, "w") as f:
                f.write(text)
            chosen = dict(inputs)
            if (module, variant) in wanted:
                chosen.update(further)
            for name, source in chosen.items():
                tasks.append((module, variant, settings, name, source))
    differences, failures, outputs = [], [], 0
    known = {}  # the inputs' own render errors
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for d, f, n in pool.map(lambda t: compare_case(before, after, work, *t[:4], t[4], known), tasks):
            differences += d
            failures += f
            outputs += n
    print("%d cases, %d outputs checked" % (len(tasks), outputs))
    print("%d differences" % len(differences))
    for d in differences:
        print("  " + d)
    print("%d check failures" % len(failures))
    for f in failures:
        print("  " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
