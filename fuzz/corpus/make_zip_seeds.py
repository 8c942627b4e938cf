#!/usr/bin/python3
"""Writes the seed archives of fuzz_zip_restore into fuzz/corpus/fuzz_zip_restore/.

The archives are put together byte by byte, so that a seed can hold what a zip writer
refuses to make (a wrong CRC, a size that lies, a zip64 record on a small entry, a
duplicate name). Every seed is the same on each run: fixed dates, no randomness.

    /usr/bin/python3 fuzz/corpus/make_zip_seeds.py
"""
import os
import sqlite3
import struct
import tempfile
import zlib
from dataclasses import dataclass

FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fuzz_zip_restore")
DOS_TIME = (7 << 11) | (21 << 5)  # 07:21:00
DOS_DATE = ((2026 - 1980) << 9) | (12 << 5) | 13  # 2026-12-13
STORE, DEFLATE, SHRINK = 0, 8, 1


@dataclass
class Entry:
    name: str
    data: bytes = b""
    method: int = DEFLATE
    crc: int = None  # the CRC written, when it must not be the data's own
    size: int = None  # the uncompressed size written, when it must lie
    zip64: bool = False
    password: bytes = None  # traditional PKWARE encryption
    descriptor: bool = False  # sizes and CRC after the data, not in the local header
    cp437: bool = False  # name stored without the UTF-8 flag


def pack(entry):
    if entry.method == DEFLATE:
        squeeze = zlib.compressobj(9, zlib.DEFLATED, -15)
        return squeeze.compress(entry.data) + squeeze.flush()
    return entry.data


def zipcrypto(data, password, check_byte):
    """Encrypts `data` with the traditional PKWARE cipher behind its 12-byte header."""
    keys = [0x12345678, 0x23456789, 0x34567890]

    def crc_byte(crc, byte):
        return zlib.crc32(bytes([byte]), crc ^ 0xFFFFFFFF) ^ 0xFFFFFFFF

    def update(byte):
        keys[0] = crc_byte(keys[0], byte)
        keys[1] = ((keys[1] + (keys[0] & 0xFF)) * 134775813 + 1) & 0xFFFFFFFF
        keys[2] = crc_byte(keys[2], keys[1] >> 24)

    for byte in password:
        update(byte)
    out = bytearray()
    for byte in bytes(range(11)) + bytes([check_byte]) + data:
        temp = (keys[2] | 2) & 0xFFFF
        out.append(byte ^ (((temp * (temp ^ 1)) >> 8) & 0xFF))
        update(byte)
    return bytes(out)


def archive(entries, comment=b""):
    """The bytes of a zip archive of `entries`, central directory and end record included."""
    body, central = bytearray(), bytearray()
    for e in entries:
        name = e.name.encode("cp437" if e.cp437 else "utf-8")
        crc = zlib.crc32(e.data) if e.crc is None else e.crc
        size = len(e.data) if e.size is None else e.size
        packed = pack(e)
        flags = 0 if e.cp437 or e.name.isascii() else 0x800
        if e.password is not None:
            flags |= 1
            packed = zipcrypto(packed, e.password, crc >> 24)
        if e.descriptor:
            flags |= 8
        version = 45 if e.zip64 else 20
        sizes = (0xFFFFFFFF, 0xFFFFFFFF) if e.zip64 else (len(packed), size)
        extra = struct.pack("<HHQQ", 1, 16, size, len(packed)) if e.zip64 else b""
        local_crc, local_sizes = (0, (0, 0)) if e.descriptor else (crc, sizes)
        offset = len(body)
        body += struct.pack("<IHHHHHIIIHH", 0x04034B50, version, flags, e.method, DOS_TIME, DOS_DATE,
                            local_crc, *local_sizes, len(name), len(extra)) + name + extra + packed
        if e.descriptor:
            body += struct.pack("<IIII", 0x08074B50, crc, len(packed), size)
        attributes = 0x10 if e.name.endswith("/") else 0x20
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, version, version, flags, e.method,
                               DOS_TIME, DOS_DATE, crc, *sizes, len(name), len(extra), 0, 0, 0,
                               attributes, offset) + name + extra
    count = len(entries)
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(central), len(body), len(comment))
    if any(e.zip64 for e in entries):
        zip64_end = len(body) + len(central)
        central += struct.pack("<IQHHIIQQQQ", 0x06064B50, 44, 45, 45, 0, 0, count, count,
                               len(central), len(body))
        central += struct.pack("<IIQI", 0x07064B50, 0, zip64_end, 1)
    return bytes(body + central + end + comment)


def small_database():
    """A sound SQLite database of two 512-byte pages, as the restore's integrity check wants."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "AgencyDB.db")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size = 512")
        db.execute("CREATE TABLE Agency (AgencyID INTEGER PRIMARY KEY, AgencyName TEXT)")
        db.execute("INSERT INTO Agency VALUES (1, 'Main Office')")
        db.commit()
        db.execute("VACUUM")
        db.close()
        with open(path, "rb") as f:
            return f.read()


DATABASE = small_database()
TEMPLATES = b"PLT|Passenger plate|1|999999\r\nDEC|Year decal|1|500000\r\n"
SETTINGS = b"[Options]\r\nAgencyNumber=0310\r\n"
REPORT = b"\x0cDV DAILY REPORT 0310\r\nISSUED 12 PLATES\r\n"
ORDER = b"0310|PLT|100|20261213\r\n"


def real_backup(**database):
    """The entries of a backup as the program writes it: DATA/ and the reports it keeps."""
    return [
        Entry("DATA/AgencyDB.db", DATABASE, **database),
        Entry("DATA/DVAPC.ini", SETTINGS),
        Entry("DATA/IvTplate.TXT", TEMPLATES),
        Entry("Reports/DVINVOrder", ORDER),
        Entry("Reports/DVINVShip", ORDER),
        Entry("Reports/DVreports.0310", REPORT),
    ]


def seeds():
    backup = archive(real_backup())
    return {
        "real_backup.zip": backup,
        "server_backup.zip": archive([Entry("DATA/AgencyDB.pgdump", b"PGDMP\x01\x0e\x00" + bytes(24)),
                                      Entry("DATA/DVAPC.ini", SETTINGS)]),
        "stored_and_deflated.zip": archive([Entry("DATA/AgencyDB.db", DATABASE, method=STORE),
                                            Entry("Reports/DVreports.0310", REPORT),
                                            Entry("Reports/DVreports.old.zip", b"PK\x05\x06" + bytes(18),
                                                  method=STORE)]),
        "empty.zip": archive([]),
        "comment.zip": archive([Entry("DATA/AgencyDB.db", DATABASE)], b"Backup of agency 0310"),
        "folders.zip": archive([Entry("DATA/", method=STORE), Entry("Reports/", method=STORE),
                                Entry("DATA/AgencyDB.db", DATABASE), Entry("DATA/Repair/", method=STORE)]),
        "refused_names.zip": archive([Entry("DATA/AgencyDB.db", DATABASE), Entry("../DATA/AgencyDB.db", b"x"),
                                      Entry("/etc/DATA/x", b"x"), Entry("DATA\\..\\..\\x", b"x"),
                                      Entry("DATA/./x", b"x"), Entry("DATA/AgencyDB.db-journal", b"x")]),
        "full_paths.zip": archive([Entry("C:\\DV\\DATA\\AgencyDB.db", DATABASE),
                                   Entry("home/clerk/DV/Reports/DVINVOrder", ORDER),
                                   Entry("DATA/Übersicht Ämter.ini", SETTINGS),
                                   Entry("DATA/R\u00e9sum\u00e9.TXT", TEMPLATES, cp437=True),
                                   Entry("data/ivtplate.txt", TEMPLATES),
                                   Entry("DATA/IvTplate.TXT", TEMPLATES),
                                   Entry("Data/IvTplate.TXT", b"PLT|Other|1|2\r\n")]),
        "bad_crc.zip": archive(real_backup(crc=0x12345678)),
        "truncated.zip": backup[: len(backup) * 2 // 3],
        "zip64.zip": archive([Entry("DATA/AgencyDB.db", DATABASE, zip64=True),
                              Entry("Reports/DVINVOrder", ORDER, method=STORE, zip64=True),
                              Entry("Reports/DVINVShip", ORDER, zip64=True, size=(1 << 63) - 1)]),
        "encrypted.zip": archive([Entry("DATA/AgencyDB.db", DATABASE, password=b"dorvia"),
                                  Entry("Reports/DVINVOrder", ORDER, method=STORE, password=b"dorvia")]),
        "duplicate_name.zip": archive([Entry("DATA/AgencyDB.db", DATABASE), Entry("DATA/AgencyDB.db", b"not a db"),
                                       Entry("DATA/DVAPC.ini", SETTINGS), Entry("data/DVAPC.ini", b"[X]\r\n")]),
        "size_lies.zip": archive([Entry("DATA/AgencyDB.db", DATABASE, size=64),
                                  Entry("DATA/DVAPC.ini", SETTINGS, size=1 << 30),
                                  Entry("Reports/DVINVOrder", ORDER, method=STORE, size=3)]),
        "descriptor_and_unknown_method.zip": archive([Entry("DATA/AgencyDB.db", DATABASE, descriptor=True),
                                                      Entry("Reports/DVINVShip", ORDER, method=SHRINK)]),
    }


def main():
    for name, data in seeds().items():
        with open(os.path.join(FOLDER, name), "wb") as f:
            f.write(data)
        print(f"{name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
