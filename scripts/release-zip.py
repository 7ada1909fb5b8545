#!/usr/bin/env python3
"""Writes a Windows release zip the same way every time (scripts/package-windows.sh):
release-zip.py ZIP EPOCH README_TEMPLATE VERSION BITS WEB_SITE SUPPORT_EMAIL COPYRIGHT PROGRAM...

The programs (from the current folder), then README.txt and LICENSE.txt, in that order, each dated
EPOCH (UTC), with the attributes of a file Windows wrote and texts with Windows' line ends."""
import os
import sys
import time
import zipfile

# A zip's dates start in 1980.
EARLIEST_ZIP_TIME = 315532800
FILE_ATTRIBUTE_ARCHIVE = 0x20


def windows_text(text):
    return "\r\n".join(text.splitlines()).encode("utf-8") + b"\r\n"


def main(zip_path, epoch, template, version, bits, site, email, notice, *programs):
    date = time.gmtime(max(int(epoch), EARLIEST_ZIP_TIME))[:6]
    readme = open(template, encoding="utf-8").read()
    for name, value in (("VERSION", version), ("ARCHITECTURE", bits + "-bit"), ("WEB_SITE", site),
                        ("SUPPORT_EMAIL", email), ("COPYRIGHT", notice)):
        readme = readme.replace("@" + name + "@", value)
    licence = (f"Norvane {version}\n{notice}\n\n"
               f"Norvane is the maker's own software, used on the maker's terms; see {site}.\n")
    entries = [(program, open(program, "rb").read()) for program in programs]
    entries += [("README.txt", windows_text(readme)), ("LICENSE.txt", windows_text(licence))]
    with zipfile.ZipFile(zip_path + ".part", "w") as archive:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=date)
            info.create_system = 0
            info.external_attr = FILE_ATTRIBUTE_ARCHIVE
            info.compress_type = zipfile.ZIP_DEFLATED
            archive.writestr(info, data, compresslevel=9)
    os.replace(zip_path + ".part", zip_path)


if __name__ == "__main__":
    main(*sys.argv[1:])
