#!/usr/bin/env python3
"""Writes bench/tenfold_props.scene: the start scene with ten times its crates
and barrels, for measuring how the fixed step and scene rendering scale.

The start scene's own entities are kept as they are; the new props stand in a
grid on the free floor east of the structures (x 10 to 22, z -10 to 10), two
crates to every barrel, as in the start scene. Run from the repository root:

    python3 bench/make_tenfold_props.py
"""
import re
import sys

SOURCE = "assets/scenes/test.scene"
TARGET = "bench/tenfold_props.scene"


def entity_blocks(text):
    head, _, body = text.partition("Entities:\n")
    blocks = re.split(r"(?m)^(?=  - Entity: )", body)
    return head + "Entities:\n", [b for b in blocks if b.strip()]


def tag_of(block):
    match = re.search(r"(?m)^      Tag: (.*)$", block)
    return match.group(1) if match else ""


def main():
    with open(SOURCE) as f:
        head, blocks = entity_blocks(f.read())
    props = {"Crate": None, "Barrel": None}
    for block in blocks:
        if tag_of(block) in props and props[tag_of(block)] is None:
            props[tag_of(block)] = block
    counts = {tag: sum(tag_of(b) == tag for b in blocks) for tag in props}
    if None in props.values():
        sys.exit("the start scene has no crate or no barrel to copy")

    wanted = {tag: 9 * count for tag, count in counts.items()}  # ten times in all
    kinds = []
    while wanted["Crate"] or wanted["Barrel"]:
        for tag in ("Crate", "Crate", "Barrel"):
            if wanted[tag]:
                kinds.append(tag)
                wanted[tag] -= 1

    next_id = max(int(m) for m in re.findall(r"(?m)^  - Entity: (\d+)$", "".join(blocks))) + 1
    columns = 9
    out = list(blocks)
    for i, tag in enumerate(kinds):
        x = 10.0 + 1.5 * (i % columns)
        z = -10.0 + 4.0 * (i // columns)
        block = props[tag]
        y = re.search(r"Translation: \[[^,]+, ([^,]+),", block).group(1)
        block = re.sub(r"(?m)^  - Entity: \d+$", f"  - Entity: {next_id}", block)
        block = re.sub(r"Translation: \[[^\]]*\]", f"Translation: [{x:g}, {y.strip()}, {z:g}]", block)
        block = re.sub(r"Rotation: \[[^\]]*\]", f"Rotation: [0, {0.3 * (i % 5):g}, 0]", block)
        out.append(block)
        next_id += 1

    with open(TARGET, "w") as f:
        f.write(head + "".join(out))
    total = {tag: counts[tag] + kinds.count(tag) for tag in props}
    print(f"{TARGET}: {total['Crate']} crates, {total['Barrel']} barrels")


if __name__ == "__main__":
    main()
