"""Writes an authored document into data/, as the game reads it."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def write(path, doc, ascii_only=True):
    """`path` is below data/; the folder is made as needed. Texts a player reads keep their
    letters as they are (`ascii_only=False`)."""
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=ascii_only)
        f.write("\n")
