#!/usr/bin/python3
"""Checks content files against the schema that `runner schema` writes.

    tools/check_schema.py SCHEMA KIND:FILE...     (KIND: project, scene or input)

Each file is checked against its kind's definition (#/$defs/KIND), so that a
fault is reported against the form it breaks. Prints one line per fault and
exits 1 when there is one. Uses Debian's python3-jsonschema (draft 2020-12).
"""
import json
import sys

from jsonschema import Draft202012Validator
from jsonschema.exceptions import best_match


def main(argv):
    with open(argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    Draft202012Validator.check_schema(schema)
    faults = 0
    for item in argv[2:]:
        kind, _, path = item.partition(":")
        one = dict(schema)
        one.pop("anyOf", None)
        one["$ref"] = "#/$defs/" + kind
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        error = best_match(Draft202012Validator(one).iter_errors(document))
        if error is not None:
            faults += 1
            where = "/" + "/".join(str(p) for p in error.absolute_path)
            print(f"{path}: {where}: {error.message}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
