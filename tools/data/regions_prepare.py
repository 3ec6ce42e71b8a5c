#!/usr/bin/env python3
"""Tag every Natural Earth admin-1 unit with its country code and its
first-level state id, ready for simplification and dissolving.

usage: regions_prepare.py <build.json> <out.geojson>

Each output feature keeps its geometry and carries:
  cc     ISO 3166-1 alpha-2 code of the country it belongs to
  cname  the country's display name
  sid    state id "CC-XX", or "" when the unit has no first-level state
  sname  the state's display name
  gn     GeoNames' first-level code of the unit ("US.MO"), or ""
"""
import json
import re
import sys

# Units Natural Earth leaves without a country code (-1 / -99), by admin name.
# None drops the unit.
UNASSIGNED = {
    "Somaliland": "SO",
    "Northern Cyprus": "CY",
    "Dhekelia Sovereign Base Area": "CY",
    "Akrotiri Sovereign Base Area": "CY",
    "US Naval Base Guantanamo Bay": "CU",
    "Siachen Glacier": "IN",
    "Baykonur Cosmodrome": "KZ",
    "Coral Sea Islands": "AU",
    "Clipperton Island": "FR",
    "Spratly Is.": None,
}
UNASSIGNED_BY_UNIT = {"Cocos (Keeling) Islands": "CC", "Christmas Island": "CX"}

# Overseas parts that ISO 3166-1 codes as countries of their own.
OVERSEAS_BY_GEOUNIT = {
    ("FR", "French Guiana"): "GF",
    ("FR", "Martinique"): "MQ",
    ("FR", "Guadeloupe"): "GP",
    ("FR", "Reunion"): "RE",
    ("FR", "Mayotte"): "YT",
    ("NO", "Svalbard"): "SJ",
    ("NO", "Bouvet Island"): "BV",
}

COUNTRY_NAMES = {
    "US": "United States", "BS": "Bahamas", "RS": "Serbia", "TZ": "Tanzania",
    "AX": "Åland", "HK": "Hong Kong", "MO": "Macao", "SS": "South Sudan",
    "SZ": "Eswatini", "MK": "North Macedonia", "CZ": "Czechia",
    "CI": "Côte d'Ivoire", "TL": "Timor-Leste", "GW": "Guinea-Bissau",
    "FM": "Micronesia", "CV": "Cabo Verde", "CG": "Congo", "PS": "Palestine",
    "GS": "South Georgia and the South Sandwich Islands", "TK": "Tokelau",
    "BL": "Saint Barthélemy", "TF": "French Southern Territories",
    "CW": "Curaçao", "GF": "French Guiana", "MQ": "Martinique",
    "GP": "Guadeloupe", "RE": "Réunion", "YT": "Mayotte",
    "SJ": "Svalbard and Jan Mayen", "BV": "Bouvet Island",
    "BQ": "Caribbean Netherlands", "CC": "Cocos (Keeling) Islands",
    "CX": "Christmas Island", "AU": "Australia", "NL": "Netherlands",
    "CY": "Cyprus", "SO": "Somalia", "CU": "Cuba", "IN": "India",
    "KZ": "Kazakhstan", "FR": "France", "NO": "Norway", "UA": "Ukraine",
    "RU": "Russia", "VA": "Vatican City", "VI": "U.S. Virgin Islands",
    "KP": "North Korea", "KR": "South Korea", "LA": "Laos",
}

# Spain: Natural Earth's region codes are HASC; four differ from ISO 3166-2.
SPAIN_HASC_TO_ISO = {"PM": "IB", "MU": "MC", "NA": "NC", "LO": "RI"}
SPAIN_NAMES = {
    "AN": "Andalucía", "AR": "Aragón", "AS": "Asturias", "CB": "Cantabria",
    "CE": "Ceuta", "CL": "Castilla y León", "CM": "Castilla-La Mancha",
    "CN": "Canarias", "CT": "Cataluña", "EX": "Extremadura", "GA": "Galicia",
    "IB": "Illes Balears", "MC": "Murcia", "MD": "Madrid", "ML": "Melilla",
    "NC": "Navarra", "PV": "País Vasco", "RI": "La Rioja",
    "VC": "Comunidad Valenciana",
}
# Names the source misspells or gives in another language than its neighbours,
# and states made of several units whose first unit would name them all
# (all of Metro Manila "Las Pinas", Madagascar's provinces after one region).
STATE_NAME_FIXES = {
    "DK-85": "Sjælland", "IT-75": "Puglia", "IT-82": "Sicilia",
    "PH-MNL": "Metro Manila", "PH-LAN": "Lanao del Norte", "PH-SCO": "South Cotabato",
    "PH-ZMB": "Zambales", "IE-TA": "Tipperary", "CO-CUN": "Cundinamarca", "SB-CH": "Choiseul",
    "MG-T": "Antananarivo", "MG-M": "Mahajanga", "MG-D": "Antsiranana", "MG-A": "Toamasina",
    "MG-F": "Fianarantsoa", "MG-U": "Toliara",
}
UK_NATIONS = {
    "England": ("GB-ENG", "England"),
    "Scotland": ("GB-SCT", "Scotland"),
    "Wales": ("GB-WLS", "Wales"),
    "Northern Ireland": ("GB-NIR", "Northern Ireland"),
}


def clean(value):
    return (value or "").strip()


def country_of(p):
    iso = clean(p["iso_a2"])
    code = clean(p["iso_3166_2"])
    if iso in ("-1", "-99", ""):
        if p["geonunit"] in UNASSIGNED_BY_UNIT:
            return UNASSIGNED_BY_UNIT[p["geonunit"]]
        return UNASSIGNED.get(p["admin"])
    if (iso, p["geonunit"]) in OVERSEAS_BY_GEOUNIT:
        return OVERSEAS_BY_GEOUNIT[(iso, p["geonunit"])]
    if code.startswith("NL-BQ"):
        return "BQ"
    if code in ("UA-43", "UA-40"):  # Crimea and Sevastopol, coded by ISO under Ukraine
        return "UA"
    return iso


def state_of(cc, p):
    """(id, name) of the unit's first-level state, or None."""
    code = clean(p["iso_3166_2"])
    name = clean(p["name"])
    region_code = clean(p["region_cod"])
    if cc == "FR" and region_code.startswith("FR-"):
        return region_code, clean(p["region"])
    if cc == "IT" and region_code.startswith("IT-"):
        return region_code, clean(p["region"])
    if cc == "ES":
        if name == "Melilla":  # shares Ceuta's code in the source
            region_code = "ES.ML"
        sub = region_code.split(".")[-1]
        sub = SPAIN_HASC_TO_ISO.get(sub, sub)
        return ("ES-" + sub, SPAIN_NAMES[sub]) if sub in SPAIN_NAMES else None
    if cc == "GB":
        return UK_NATIONS.get(p["geonunit"])
    if cc == "BA":  # the source mixes entity and canton codes
        if name.startswith("Brčko"):
            return "BA-BRC", "Brčko District"
        if p["geonunit"] == "Republic Srpska":
            return "BA-SRP", "Republika Srpska"
        return "BA-BIH", "Federation of Bosnia and Herzegovina"
    if "~" in code or re.match(r"..-X\d", code) or not code.startswith(cc + "-") or len(code) <= 3:
        return None  # placeholder codes and units coded under another country
    return code, name or code


def main(source, target):
    with open(source, encoding="utf-8") as f:
        features = json.load(f)["features"]
    out = []
    state_names = {}
    for feature in features:
        p = feature["properties"]
        cc = country_of(p)
        if cc is None:
            continue
        state = state_of(cc, p)
        sid, sname = state if state else ("", "")
        sname = STATE_NAME_FIXES.get(sid, sname)
        if sid:
            # Several units may share a state; the first non-empty name wins.
            sname = state_names.setdefault(sid, sname) or sname
        cname = COUNTRY_NAMES.get(cc) or clean(p["admin"])
        out.append({
            "type": "Feature",
            "properties": {"cc": cc, "cname": cname, "sid": sid, "sname": sname,
                           "gn": clean(p.get("gn_a1_code"))},
            "geometry": feature["geometry"],
        })
    with open(target, "w", encoding="utf-8") as f:
        json.dump({"type": "FeatureCollection", "features": out}, f, ensure_ascii=False)
    print(f"{len(out)} units, {len({o['properties']['cc'] for o in out})} countries, "
          f"{len(state_names)} states")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
