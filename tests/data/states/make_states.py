#!/usr/bin/env python3
"""Writes the saved-state fixtures of this folder: damaged and hostile states that hosts
may hand back, each reproducing one fault; and smaller ones of the same shapes as seeds
for the fuzzers (tests/fuzz/corpus, tests/fuzz/vst3-corpus). Run from anywhere.

A saved block is "VC2!", the text length (32-bit little-endian), the settings document
and a zero byte. The VST3 wrapper appends its own private data: 8 zero bytes, a JUCE
ValueTree in its binary form, the tree's size (64-bit little-endian) and
"JUCEPrivateData". Every block here holds drive1 = 0.25 and the foreign key
studio_note, so a test can tell whether our settings were loaded."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

PARAMETERS = [
    ("enable", "1.0000"), ("lowcut", "0.0000"), ("highcut", "1.0000"), ("int.gain", "0.5000"),
] + [(f"{name}{band}", value) for band in range(1, 5) for name, value in [
    ("level", "0.5000"), ("drive", "0.2500" if band == 1 else "0.0000"), ("freq", "0.5000"),
    ("bandw", "0.6780"), ("mode", "0.1111"), ("solo", "0.0000")]]

KEYS = [("date_modified", "2025-03-15T09:41:07Z"), ("daw", "Studio/studio.exe"),
        ("plugin", "Zentrov Vorantis EQ"), ("pluginversion", "260"), ("samplerate", "48000"),
        ("studio_note", "Tom &amp; Jerry"), ("username", "user1")]


def document(extra_attributes="", content=None, prolog=""):
    attributes = "".join(f' {name}="{value}"' for name, value in PARAMETERS + KEYS)
    head = prolog + '<?xml version="1.0" encoding="UTF-8"?> <settings' + attributes + extra_attributes
    return (head + "/>" if content is None else head + ">" + content + "</settings>").encode()


def block(text):
    return b"VC2!" + struct.pack("<I", len(text)) + text + b"\0"


def compressed_int(value):
    magnitude = abs(value).to_bytes(4, "little").rstrip(b"\0")
    return bytes([len(magnitude) | (0x80 if value < 0 else 0)]) + magnitude


def string(text):
    return text.encode() + b"\0"


BOOL_FALSE = compressed_int(1) + bytes([3])   # var: size 1, marker "false"
BYPASS_LEAD_BYTE = compressed_int(2) + bytes([5]) + b"\xe9"   # var: size 2, marker "string", one byte


def tree(type_name, properties=b"", property_count=0, children=b"", child_count=0):
    return (string(type_name) + compressed_int(property_count) + properties
            + compressed_int(child_count) + children)


def trailer(private_tree, size=None):
    size = len(private_tree) if size is None else size
    return bytes(8) + private_tree + struct.pack("<Q", size) + b"JUCEPrivateData"


def bypass_tree(value=BOOL_FALSE):
    return tree("JUCEPrivateData", string("Bypass") + value, 1)


def nested_trees(depth):
    # Built from the inside out: each level holds the next as its one child.
    inner = tree("a")
    for _ in range(depth):
        inner = string("a") + compressed_int(0) + compressed_int(1) + inner
    return tree("JUCEPrivateData", children=inner, child_count=1)


def nested_arrays(depth):
    # A var array holding one array, and so on; each level gives its size in bytes.
    inner = compressed_int(2) + bytes([7]) + compressed_int(0)
    for _ in range(depth):
        body = compressed_int(1) + inner
        inner = compressed_int(1 + len(body)) + bytes([7]) + body
    return bypass_tree(inner)


SAVED = block(document())

FIXTURES = {
    # As the VST3 module saves it.
    "vst3-saved.bin": SAVED + trailer(bypass_tree()),
    # 1: the size before "JUCEPrivateData" points outside the data.
    "vst3-trailer-size-0x80000000.bin": SAVED + trailer(bypass_tree(), size=0x80000000),
    "vst3-trailer-size-all-ones.bin": SAVED + trailer(bypass_tree(), size=2**64 - 1),
    # 2: a private tree, and an array inside it, nested far deeper than any stack allows.
    "vst3-trailer-deep-tree.bin": SAVED + trailer(nested_trees(200000)),
    "vst3-trailer-deep-array.bin": SAVED + trailer(nested_arrays(200000)),
    # 3: counts and sizes far beyond the data: 2^31 - 1 properties, children, array
    # elements and binary bytes.
    "vst3-trailer-many-properties.bin": SAVED + trailer(
        tree("JUCEPrivateData", string("Bypass") + BOOL_FALSE + b"\xaa" * 680, 2**31 - 1)),
    "vst3-trailer-many-children.bin": SAVED + trailer(tree("JUCEPrivateData", child_count=2**31 - 1)),
    "vst3-trailer-long-array.bin": SAVED + trailer(bypass_tree(compressed_int(3) + bytes([7]) + compressed_int(2**31 - 1))),
    "vst3-trailer-huge-binary.bin": SAVED + trailer(bypass_tree(compressed_int(2**31 - 1) + bytes([8]) + b"\x01" * 16)),
    # 4: "Bypass" as a one-byte string holding a bare UTF-8 lead byte: read as a bool,
    # the text is stepped through past its end.
    "vst3-trailer-bypass-lead-byte.bin": SAVED + trailer(bypass_tree(BYPASS_LEAD_BYTE)),
    # 5: many attributes, every one a key of the settings map.
    "state-many-attributes.bin": block(document("".join(f' k{i:06d}="value {i}"' for i in range(10000)))),
    # 6: one value of many entities.
    "state-many-entities.bin": block(document(' long_note="' + "&amp;" * 200000 + '"')),
    # Blocks the framework's XML parser crashes or hangs on, read soundly now.
    "state-deep-nesting.bin": block(document(content="<a>" * 100000 + "</a>" * 100000)),
    "state-instruction-then-text.bin": block(document(content="<?pi?>text")),
    # Blocks that do not hold a readable document: nothing of them is loaded.
    "state-self-referring-entity.bin": block(document(' x="&e;"', prolog='<!DOCTYPE s [<!ENTITY e "x&e;">]>')),
    "state-cut-hex-reference.bin": block(document()[:-2] + b' x="&#x4'),
}

# Fuzzer seeds: the same shapes, small enough for the fuzzers' input limit of 64 KB.
STATE_SEEDS = {
    "many-attributes": block(document("".join(f' k{i:04d}="v"' for i in range(2000)))),
    "many-entities": block(document(' long_note="' + "&amp;" * 6000 + '"')),
    "deep-nesting": block(document(content="<a>" * 4000 + "</a>" * 4000)),
    "instruction-then-text-in-settings": FIXTURES["state-instruction-then-text.bin"],
    "plain-doctype": block(document(prolog="<!DOCTYPE settings>")),
}

VST3_SEEDS = {
    "saved": FIXTURES["vst3-saved.bin"],
    "trailer-size-0x80000000": FIXTURES["vst3-trailer-size-0x80000000.bin"],
    "trailer-deep-tree": SAVED + trailer(nested_trees(5000)),
    "trailer-deep-array": SAVED + trailer(nested_arrays(5000)),
    "trailer-many-properties": FIXTURES["vst3-trailer-many-properties.bin"],
    "trailer-many-children": FIXTURES["vst3-trailer-many-children.bin"],
    "trailer-long-array": FIXTURES["vst3-trailer-long-array.bin"],
    "trailer-huge-binary": FIXTURES["vst3-trailer-huge-binary.bin"],
    "trailer-bypass-lead-byte": FIXTURES["vst3-trailer-bypass-lead-byte.bin"],
    "block-alone": SAVED,
}


def write_all(folder, files):
    os.makedirs(folder, exist_ok=True)

    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    fuzz = os.path.join(HERE, "..", "..", "fuzz")
    write_all(HERE, FIXTURES)
    write_all(os.path.join(fuzz, "corpus"), STATE_SEEDS)
    write_all(os.path.join(fuzz, "vst3-corpus"), VST3_SEEDS)
