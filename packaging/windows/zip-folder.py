#!/usr/bin/env python3
"""Packs the program's staged folder into the portable zip, the same bytes for the same files.

    zip-folder.py <stage> <top folder name> <file.zip> <epoch>

Every entry lies under one top folder, in name order, dated <epoch> (the last commit's time,
SOURCE_DATE_EPOCH), with the permissions a Windows folder has no use for left out.
"""

import os
import sys
import time
import zipfile


def main(stage, top, target, epoch):
    # A zip's times are local date fields from 1980 on, with 2 s steps.
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]
    names = sorted(os.path.relpath(os.path.join(d, f), stage).replace(os.sep, "/")
                   for d, _, files in os.walk(stage) for f in files)
    folders = sorted({"/".join(n.split("/")[:i]) for n in names for i in range(1, n.count("/") + 1)})
    partial = target + ".part"
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for folder in [""] + folders:
            entry = zipfile.ZipInfo(f"{top}/{folder}/".replace("//", "/"), stamp)
            entry.external_attr = 0o40755 << 16 | 0x10
            z.writestr(entry, b"")
        for name in names:
            entry = zipfile.ZipInfo(f"{top}/{name}", stamp)
            entry.external_attr = 0o100644 << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(stage, name), "rb") as f:
                z.writestr(entry, f.read(), compresslevel=9)
    os.replace(partial, target)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
