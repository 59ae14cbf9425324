"""The records of a slideshow screensaver the creator built: the payload
container at the end of the file, a shifted marker, a 32-bit count, then for
each record a 32-bit size and its bytes (a record may be a container itself)."""
import struct

MARKER = bytes(c + 1 for c in b"{OVRESROURCE}")


def records(blob):
    at = blob.index(MARKER) + len(MARKER)
    count, = struct.unpack_from("<i", blob, at)
    at += 4
    out = []
    for _ in range(count):
        size, = struct.unpack_from("<i", blob, at)
        at += 4
        out.append(blob[at:at + size])
        at += size
    assert at == len(blob), "bytes after the last record"
    return out


def container(recs, count=None):
    """A container of the records; count, when given, is stored in place of
    their number."""
    head = MARKER + struct.pack("<i", len(recs) if count is None else count)
    return head + b"".join(struct.pack("<i", len(r)) + r for r in recs)
