"""A minimal PDF writer for the generated inputs of the bench scripts.

Objects are numbered in the order they are added; the file has a classic
xref table. Only the standard library is used.
"""

import base64
import zlib


def a85(data):
    return base64.a85encode(data) + b"~>"


def deflate_repeated(unit, size, head=b"", level=9):
    """Flate data that inflates to `head`, then `unit` repeated up to `size`
    bytes in all, made without holding the inflated bytes all at once."""
    z = zlib.compressobj(level)
    out = [z.compress(head)]
    block = unit * max(1, (1 << 20) // len(unit))
    left = size - len(head)
    while left > 0:
        piece = block[:left]
        out.append(z.compress(piece))
        left -= len(piece)
    out.append(z.flush())
    return b"".join(out)


class pdf:
    """A minimal PDF writer: objects in order, a classic xref table."""

    def __init__(self, version="1.4"):
        self.version = version
        self.objects = []

    def add(self, body):
        self.objects.append(body if isinstance(body, bytes) else body.encode("latin-1"))
        return len(self.objects)

    def reserve(self):
        self.objects.append(None)
        return len(self.objects)

    def set(self, number, body):
        self.objects[number - 1] = body if isinstance(body, bytes) else body.encode("latin-1")

    def stream(self, entries, data):
        return self.add(b"<< " + entries.encode() + b" /Length %d >>\nstream\n" % len(data) + data
                        + b"\nendstream")

    def flate(self, entries, data):
        """A stream of `data` compressed; `entries` are its other dictionary entries."""
        if isinstance(data, str):
            data = data.encode("latin-1")
        return self.stream((entries + " " if entries else "") + "/Filter /FlateDecode",
                           zlib.compress(data))

    def type3(self, glyph):
        """A Type 3 font without resources whose one glyph, "a", is the stream
        `glyph`: what it draws is looked up in the resources of the page."""
        return self.add("<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000]"
                        " /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << /a %d 0 R >>"
                        " /Encoding << /Type /Encoding /Differences [97 /a] >>"
                        " /FirstChar 97 /LastChar 97 /Widths [1000] >>" % glyph)

    def pages(self, pages, node_entries="", catalog_entries=""):
        """A catalog and one /Pages node over pages whose own entries (all but /Type
        and /Parent) are the texts `pages`; returns the catalog's number."""
        catalog = self.reserve()
        tree = self.reserve()
        kids = [self.add("<< /Type /Page /Parent %d 0 R %s >>" % (tree, p)) for p in pages]
        self.set(tree, "<< /Type /Pages /Kids [%s] /Count %d%s >>" % (
            " ".join("%d 0 R" % k for k in kids), len(kids), node_entries))
        self.set(catalog, "<< /Type /Catalog /Pages %d 0 R%s >>" % (tree, catalog_entries))
        return catalog

    def save(self, path, root):
        with open(path, "wb") as f:
            f.write(b"%%PDF-%s\n%%\xe2\xe3\xcf\xd3\n" % self.version.encode())
            offsets = []
            at = f.tell()
            for i, body in enumerate(self.objects, 1):
                offsets.append(at)
                chunk = b"%d 0 obj\n" % i + body + b"\nendobj\n"
                f.write(chunk)
                at += len(chunk)
            f.write(b"xref\n0 %d\n0000000000 65535 f \n" % (len(self.objects) + 1))
            f.write(b"".join(b"%010d 00000 n \n" % off for off in offsets))
            f.write(b"trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
                len(self.objects) + 1, root, at))


def glyph(draws, coloured=False):
    """A glyph's content: its width (and box, for a glyph that takes the text's
    colour), then what it draws."""
    return ("1000 0 d0\n" if coloured else "1000 0 0 0 1000 1000 d1\n") + draws


def number(x):
    """A PDF number: plain decimals, never an exponent."""
    return ("%.6f" % x).rstrip("0").rstrip(".")
