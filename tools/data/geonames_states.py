"""GeoNames' first-level areas as states of regions.json.

Every GeoNames town carries its first-level code (admin1, "MO" for Missouri,
written here with its country as "US.MO"); Natural Earth's admin-1 units
carry the GeoNames code of their own state. A code maps to a state of
regions.json when

  - the units that carry it all belong to that one state, and
  - the towns filed under it confirm it: at least MIN_CONFIRMED of them lie
    in that state by the source outlines.

The second rule leaves out countries whose GeoNames areas are not Natural
Earth's first level (France's regions before 2016, the Philippines' regions
against its provinces, Spain's communities against its provinces), where
the codes only look alike. A town whose code maps has a true state; any
other town has none and is not counted for or against the outlines.

The map is written once (regions_states.py) and read by the gazetteer build
and the checks:  {"map": {"US.MO": "US-MO", ...}, "left_out": {code: why}}.
"""
import json

MIN_CONFIRMED = 0.5


def code_of(town):
    """The town's GeoNames first-level code with its country, or ""."""
    admin = town.get("adminCode", "")
    return f"{town['country']}.{admin}" if admin else ""


def unit_codes(features):
    """{GeoNames code: set of state ids of the units that carry it}."""
    codes = {}
    for feature in features:
        props = feature["properties"]
        code = props.get("gn", "")
        if not code or code.endswith(".") or not props["sid"]:
            continue
        codes.setdefault(code, set()).add(props["sid"])
    return codes


def build_map(codes, towns, state_at):
    """The codes that map, {code: state id}, and the ones left out with why.
    state_at(town) is the state id the source outlines give the town."""
    filed = {}
    for town in towns:
        code = code_of(town)
        if code in codes:
            filed.setdefault(code, []).append(town)
    mapping, left_out = {}, {}
    for code in sorted(codes):
        states = codes[code]
        if len(states) != 1:
            left_out[code] = "carried by units of " + ", ".join(sorted(states))
            continue
        (sid,) = states
        own = filed.get(code, [])
        if not own:
            left_out[code] = "no town"
            continue
        inside = sum(1 for town in own if state_at(town) == sid)
        if inside < MIN_CONFIRMED * len(own):
            left_out[code] = f"{inside} of {len(own)} towns in {sid}"
            continue
        mapping[code] = sid
    return mapping, left_out


def write_map(path, mapping, left_out):
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"map": mapping, "left_out": left_out}, f, ensure_ascii=False, indent=0, sort_keys=True)


def read_map(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["map"]


def true_state(town, mapping):
    """The town's state by GeoNames, or "" where its code does not map."""
    return mapping.get(code_of(town), "")
