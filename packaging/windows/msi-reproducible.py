#!/usr/bin/env python3
"""Makes an MSI that wixl wrote depend on its contents alone, so that two builds of one commit
give the same bytes.

    msi-reproducible.py <file.msi> <epoch>

wixl writes the time of the build into the MSI's summary information (created, last saved) and
a random package code (its "revision number"). The times become <epoch> (the last commit's,
SOURCE_DATE_EPOCH); the package code becomes a UUID made from the MSI's bytes, so that it still
differs between two MSIs that differ (Windows Installer tells packages apart by it).
"""

import hashlib
import struct
import sys
import uuid

import olefile

STREAM = "\x05SummaryInformation"
PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
# FILETIME counts 100 ns steps from 1601-01-01.
EPOCH_AS_FILETIME = 116444736000000000


def properties(data):
    """Offset of each property's value (its type first) in the summary stream's one section."""
    (section,) = struct.unpack_from("<I", data, 44)
    _, count = struct.unpack_from("<II", data, section)
    found = {}
    for i in range(count):
        pid, offset = struct.unpack_from("<II", data, section + 8 + 8 * i)
        found[pid] = section + offset
    return found


def main(path, epoch):
    with olefile.OleFileIO(path, write_mode=True) as ole:
        data = bytearray(ole.openstream(STREAM).read())
        found = properties(data)
        filetime = EPOCH_AS_FILETIME + int(epoch) * 10_000_000
        for pid in (PID_CREATE_DTM, PID_LASTSAVE_DTM):
            kind, = struct.unpack_from("<I", data, found[pid])
            if kind != VT_FILETIME:
                sys.exit(f"msi-reproducible: property {pid} of {path} is not a time")
            struct.pack_into("<Q", data, found[pid] + 4, filetime)
        kind, length = struct.unpack_from("<II", data, found[PID_REVNUMBER])
        code_at = found[PID_REVNUMBER] + 8
        if kind != VT_LPSTR or length != 39:
            sys.exit(f"msi-reproducible: {path} has no package code of the usual form")
        zero = "{%s}" % str(uuid.UUID(int=0)).upper()
        data[code_at:code_at + 38] = zero.encode("ascii")
        ole.write_stream(STREAM, bytes(data))
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).digest()
    code = "{%s}" % str(uuid.UUID(bytes=digest[:16], version=4)).upper()
    with olefile.OleFileIO(path, write_mode=True) as ole:
        data[code_at:code_at + 38] = code.encode("ascii")
        ole.write_stream(STREAM, bytes(data))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
