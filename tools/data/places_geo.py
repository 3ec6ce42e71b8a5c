"""Country and state lookups over regions.json, answering as the program's
region atlas does: the first outline that holds the point (even-odd rule),
else the nearest outline within the 12 km coastal margin."""
import json
import math

COASTAL_MARGIN_KM = 12.0


def distance_km(lat1, lon1, lat2, lon2):
    """Great-circle distance, the same formula and radius as the program's."""
    phi1, phi2 = math.radians(lat1), math.radians(lat2)
    s1 = math.sin((phi1 - phi2) / 2)
    s2 = math.sin(math.radians(lon1 - lon2) / 2)
    a = s1 * s1 + math.cos(phi1) * math.cos(phi2) * s2 * s2
    return 12742.0176 * math.atan2(math.sqrt(a), math.sqrt(1 - a))


def _box(ring):
    if not ring:
        return (math.inf, math.inf, -math.inf, -math.inf)
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    return (min(xs), min(ys), max(xs), max(ys))


def _in_box(b, x, y):
    return b[0] <= x <= b[2] and b[1] <= y <= b[3]


# Edges are filed by latitude band so that a containment test visits only the
# edges that can cross the point's parallel; the answer is the same as
# walking every edge.
BAND_DEGREES = 0.05


def _edge_bands(ring):
    bands = {}
    j = len(ring) - 1
    for i in range(len(ring)):
        (xi, yi), (xj, yj) = ring[i], ring[j]
        edge = (xi, yi, xj, yj)
        for band in range(math.floor(min(yi, yj) / BAND_DEGREES),
                          math.floor(max(yi, yj) / BAND_DEGREES) + 1):
            bands.setdefault(band, []).append(edge)
        j = i
    return bands


class Region:
    def __init__(self, row, scale):
        self.id, self.name = row["i"], row["n"]
        self.rings = [[(r[j] / scale, r[j + 1] / scale) for j in range(0, len(r) - 1, 2)]
                      for r in row["p"]]
        self.boxes = [_box(r) for r in self.rings]
        self._bands = None  # built on the first containment test
        self.bounds = (min((b[0] for b in self.boxes), default=math.inf),
                       min((b[1] for b in self.boxes), default=math.inf),
                       max((b[2] for b in self.boxes), default=-math.inf),
                       max((b[3] for b in self.boxes), default=-math.inf))

    def edge_bands(self):
        """Per ring, its edges (x0, y0, x1, y1) filed by latitude band."""
        if self._bands is None:
            self._bands = [_edge_bands(ring) for ring in self.rings]
        return self._bands

    def contains(self, x, y):
        if not _in_box(self.bounds, x, y):
            return False
        inside = False
        band = math.floor(y / BAND_DEGREES)
        for ring, b, bands in zip(self.rings, self.boxes, self.edge_bands()):
            if len(ring) < 3 or not _in_box(b, x, y):
                continue
            for xi, yi, xj, yj in bands.get(band, ()):
                if (yi > y) != (yj > y) and x < (y - yi) * (xj - xi) / (yj - yi) + xi:
                    inside = not inside
        return inside

    def edge_distance_km(self, x, y, within):
        kx = 111.32 * math.cos(math.radians(y))
        ky = 110.57
        mx, my = within / max(1.0, kx), within / ky
        best = math.inf
        for ring, b in zip(self.rings, self.boxes):
            if len(ring) < 2 or not (b[0] - mx <= x <= b[2] + mx and b[1] - my <= y <= b[3] + my):
                continue
            for k in range(len(ring)):
                ax, ay = (ring[k - 1][0] - x) * kx, (ring[k - 1][1] - y) * ky
                dx, dy = (ring[k][0] - x) * kx - ax, (ring[k][1] - y) * ky - ay
                dd = dx * dx + dy * dy
                t = 0.0 if dd == 0 else min(1.0, max(0.0, -(ax * dx + ay * dy) / dd))
                best = min(best, math.hypot(ax + t * dx, ay + t * dy))
        return best


def locate(regions, lat, lon):
    """The region at the point and how far off its outline the point lies:
    (region, None) inside an outline, (region, km) within the coastal margin,
    (None, None) elsewhere."""
    for region in regions:
        if region.contains(lon, lat):
            return region, None
    return nearest_within_margin(regions, lat, lon)


def nearest_within_margin(regions, lat, lon):
    """The region with the nearest outline within the coastal margin and its
    distance, or (None, None)."""
    mx = COASTAL_MARGIN_KM / max(1.0, 111.32 * math.cos(math.radians(lat)))
    my = COASTAL_MARGIN_KM / 110.57
    best, best_km = None, math.inf
    for region in regions:
        b = region.bounds
        if not (b[0] - mx <= lon <= b[2] + mx and b[1] - my <= lat <= b[3] + my):
            continue
        km = region.edge_distance_km(lon, lat, COASTAL_MARGIN_KM)
        if km <= COASTAL_MARGIN_KM and km < best_km:
            best, best_km = region, km
    return (best, best_km) if best else (None, None)


class Layer:
    """Regions in file order with a grid of the ones whose bounds reach each
    1° cell, for checks that look up tens of thousands of points; answers
    exactly as locate() does."""

    def __init__(self, regions):
        self.regions = regions
        self.cells = {}
        for index, region in enumerate(regions):
            x0, y0, x1, y1 = region.bounds
            if not math.isfinite(x0):
                continue
            for cx in range(math.floor(x0), math.floor(x1) + 1):
                for cy in range(math.floor(y0), math.floor(y1) + 1):
                    self.cells.setdefault((cx, cy), []).append(index)

    def locate(self, lat, lon):
        for index in self.cells.get((math.floor(lon), math.floor(lat)), ()):
            if self.regions[index].contains(lon, lat):
                return self.regions[index], None
        return nearest_within_margin(self.regions, lat, lon)


def _lookup(regions, lat, lon):
    return locate(regions, lat, lon)[0]


class Atlas:
    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        scale = data["s"]
        self.countries = [Region(r, scale) for r in data["r"] if r["k"] != "s"]
        self.states = [Region(r, scale) for r in data["r"] if r["k"] == "s"]
        self._states_of = {}

    def country_at(self, lat, lon):
        region = _lookup(self.countries, lat, lon)
        return region.id if region else None

    def state_at(self, lat, lon):
        region = _lookup(self.states, lat, lon)
        return region.id if region else None

    def own_state_at(self, lat, lon, country):
        """The state of that country at the point, or None; a neighbouring
        country's state never names a place's area."""
        if country not in self._states_of:
            self._states_of[country] = [s for s in self.states if s.id.split("-")[0] == country]
        return _lookup(self._states_of[country], lat, lon)

    def state_name_at(self, lat, lon, country):
        region = self.own_state_at(lat, lon, country)
        return region.name if region else ""

    def state_name(self, state_id):
        return next((s.name for s in self.states if s.id == state_id), "")
