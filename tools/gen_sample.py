#!/usr/bin/env python3
"""Writes the sample observation file of obs2met: hourly surface observations for one site.

The site is the one built into obs2met: 35.43 N, 119.05 W, observation times in local
standard time, 8 hours behind Greenwich, in a hot dry valley.  The weather is made up, but
shaped like that valley's:

* Weather type of each day, a Markov chain with persistence and monthly climatology:
  fair; valley fog (November to February: dense fog at night and in the morning, VV001 to
  VV004 or a low overcast, lifting to a low deck or clearing in the afternoon, some days
  not lifting at all); low stratus (days of overcast at 1000 to 3000 feet); winter storms
  (October to April: two or three layers lowering to an overcast, south-east winds ahead
  and north-west winds behind); spring and autumn afternoon cumulus; and a few summer days
  of mid and high cloud.  Summers are hot and nearly cloudless, winters mild.
* Temperature in degrees Celsius: a seasonal cycle of daily minimum (about 3 C in January,
  21 C in July) and maximum (about 14 C and 35 C), colder on clear winter nights (a few
  frosts), a small range under fog and narrowed under stratus and storms, a day-to-day
  anomaly (AR(1)), a diurnal curve with its minimum just after sunrise and its maximum in
  mid-afternoon, and a little hour-to-hour noise (AR(1)).
* Wind: speed as an AR(1) process in knots around a diurnal mean (light at night, an
  up-valley breeze in the afternoon, stronger in spring and summer and in storms), reported
  as whole knots converted to metres per second with one decimal (7 knots is 3.6), as
  surface reports are; calm spells (a two-state Markov chain, most frequent at night and in
  fog) reported as speed 0.0 and direction 000; direction with persistence, pulled toward
  the north-west by day and toward a per-night drainage direction by night, reported to the
  nearest ten degrees (010 to 360); "VRB" now and then at 6 knots or less.
* Sky condition in the fixed 20-column layer layout: CLR; up to three layers FEW, SCT, BKN,
  OVC each with a three-digit height in hundreds of feet (layer 1 in columns 1-6, layer 2 in
  8-13, layer 3 in 15-20, one blank between layers), heights strictly ascending, covers
  never decreasing upward, nothing above an overcast; VV with a three-digit height for a
  sky hidden by fog, always alone.  Heights are rounded as reports round them: every 100
  feet up to 5000, every 500 up to 10000, every 1000 above.  A field with more than one
  layer contains blanks and is written between apostrophes; a single layer is unquoted.
* Gaps (not in --clean files), drawn after the weather so that a clean file and a gappy
  one of the same seed hold the same weather: hours with no record at all (single hours,
  runs of a few hours, one or two whole days a year); records whose every value is missing
  (short runs, and now and then a whole day); and each quantity missing on its own, in
  single hours and in runs of a few hours (the sky for up to half a day).  With the default
  seed each quantity is missing in about 1.5 to 2.5 percent of the hours, absent hours
  included, and nearly every day can still be filled.  Missing values are written as the dash markers: "--" for the temperature,
  "-" for the wind speed, "---" for the direction, "-" for the sky.

File layout: a heading line, then one record per hour from January 1 hour 1 of the first
year to December 31 hour 24 of the last (hour 24 is the midnight that ends the day), eight
blank-separated fields: year, month, day, hour, sky, temperature, wind speed, wind
direction.  Lines end with CR LF.

The output is the same bytes on every run and every machine for a given seed and years:
the only source of randomness is random.Random(seed).random() (whose sequence Python keeps
stable across versions); normal deviates are sums of twelve uniforms; cosines are computed
here from a series using only + - * /; numbers are written from integers.

Seed: 9903 unless --seed is given.

Usage:
    tools/gen_sample.py [--seed N] [--clean] [--years FIRST LAST] [OUTPUT]

OUTPUT defaults to data/Dovudivadav_QUIL_9903.out in the checkout holding this script;
"-" writes to standard output.
"""

import argparse
import datetime
import os
import random
import sys

SEED = 9903
DEFAULT_OUTPUT = os.path.join(
    os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "data", "Dovudivadav_QUIL_9903.out"
)

KNOT = 0.514444  # metres per second
PI = 3.141592653589793


# ----------------------------------------------------------------------------------------
# Arithmetic that gives the same bits everywhere.


def cos_cycle(frac):
    """cos(2 pi frac), from a Taylor series after reduction to [-pi, pi]."""
    frac -= frac // 1.0
    if frac > 0.5:
        frac -= 1.0
    x = 2.0 * PI * frac
    x2 = x * x
    term = 1.0
    total = 1.0
    for n in range(1, 16):
        term = -term * x2 / ((2 * n - 1) * (2 * n))
        total += term
    return total


def sin_cycle(frac):
    """sin(2 pi frac)."""
    return cos_cycle(frac - 0.25)


def normal(rng):
    """A standard normal deviate, near enough: the sum of twelve uniforms, less 6."""
    total = 0.0
    for _ in range(12):
        total += rng.random()
    return total - 6.0


def uniform(rng, lo, hi):
    return lo + (hi - lo) * rng.random()


def randint(rng, lo, hi):
    """A whole number from lo to hi inclusive."""
    return lo + int(rng.random() * (hi - lo + 1))


def pick(rng, weights):
    """An index drawn with the given non-negative weights."""
    total = 0.0
    for w in weights:  # not sum(): its rounding of floats differs between Python versions
        total += w
    u = rng.random() * total
    acc = 0.0
    last = None
    for i, w in enumerate(weights):
        if w > 0.0:
            acc += w
            last = i
            if u < acc:
                return i
    return last


def round_half_up(x):
    return int((x + 0.5) // 1.0)


def clamp(x, lo, hi):
    return lo if x < lo else hi if x > hi else x


def day_of_year(day):
    return day.toordinal() - datetime.date(day.year, 1, 1).toordinal() + 1


# ----------------------------------------------------------------------------------------
# The day plan: weather type and the few numbers that shape each day.

FAIR, FOG, STRATUS, STORM, CUMULUS, HIGHCLOUD = range(6)

# Climatological chance of each type by month (fair, fog, stratus, storm, cumulus, high cloud).
CLIMATE = {
    1: (0.40, 0.25, 0.15, 0.20, 0.00, 0.00),
    2: (0.52, 0.12, 0.10, 0.21, 0.05, 0.00),
    3: (0.60, 0.02, 0.04, 0.19, 0.15, 0.00),
    4: (0.70, 0.00, 0.02, 0.12, 0.16, 0.00),
    5: (0.86, 0.00, 0.00, 0.04, 0.10, 0.00),
    6: (0.95, 0.00, 0.00, 0.01, 0.04, 0.00),
    7: (0.94, 0.00, 0.00, 0.00, 0.02, 0.04),
    8: (0.94, 0.00, 0.00, 0.00, 0.02, 0.04),
    9: (0.92, 0.00, 0.00, 0.02, 0.03, 0.03),
    10: (0.82, 0.02, 0.02, 0.08, 0.06, 0.00),
    11: (0.58, 0.15, 0.08, 0.14, 0.05, 0.00),
    12: (0.40, 0.28, 0.14, 0.18, 0.00, 0.00),
}
# Chance that a day keeps the type of the day before, when its month allows that type.
KEEP = (0.60, 0.72, 0.60, 0.40, 0.40, 0.50)


class Day:
    def __init__(self, date, kind):
        self.date = date
        self.kind = kind
        self.doy = day_of_year(date)
        self.next_kind = kind
        self.tmin = self.tmax = 0.0
        self.fog_lift = 12  # hour at which the fog lifts to a low deck
        self.fog_thick = False  # the fog does not lift at all
        self.fog_depth = 3.0  # usual height of the fog top, hundreds of feet
        self.front_hour = 12.0  # storm: hour the front passes
        self.storm_hours = 30.0  # storm: hours from first cloud to clearing
        self.night_dir = 320.0  # direction the night wind drifts toward


def plan_days(rng, dates):
    days = []
    prev = FAIR
    for date in dates:
        weights = CLIMATE[date.month]
        if weights[prev] > 0.0 and rng.random() < KEEP[prev]:
            kind = prev
        else:
            kind = pick(rng, weights)
        days.append(Day(date, kind))
        prev = kind
    for day, following in zip(days, days[1:]):
        day.next_kind = following.kind
    for day in days:
        day.fog_lift = randint(rng, 10, 14)
        day.fog_thick = day.kind == FOG and day.date.month in (12, 1) and rng.random() < 0.3
        day.fog_depth = uniform(rng, 1.5, 6.0)
        day.front_hour = uniform(rng, 3.0, 22.0)
        day.storm_hours = uniform(rng, 20.0, 40.0)
        if rng.random() < 0.55:
            day.night_dir = uniform(rng, 290.0, 360.0)
        else:
            day.night_dir = uniform(rng, 100.0, 190.0)
    return days


# ----------------------------------------------------------------------------------------
# Temperature.


def sunrise_hour(doy):
    """Local standard time of sunrise, roughly: 7.1 in late December, 4.7 in late June."""
    return 5.9 + 1.2 * cos_cycle((doy + 10) / 365.0)


def set_extremes(rng, days):
    """Daily minimum and maximum temperature, degrees Celsius."""
    anomaly = 0.0
    for day in days:
        tmax = 24.5 + 11.0 * cos_cycle((day.doy - 200) / 365.0)
        tmin = 12.0 + 9.0 * cos_cycle((day.doy - 205) / 365.0)
        anomaly = 0.75 * anomaly + 1.8 * normal(rng)
        if day.kind == FOG:
            # Under the fog the valley floor is cut off from the air mass above it.
            tmin += 1.5 + 0.3 * anomaly
            tmax = tmin + uniform(rng, 2.0, 5.5)
            day.tmin, day.tmax = tmin, tmax
            continue
        tmax += anomaly
        tmin += 0.8 * anomaly
        if day.kind == STRATUS:
            tmin += 2.0
            tmax = min(tmax - 4.0, tmin + uniform(rng, 3.0, 6.0))
        elif day.kind == STORM:
            tmin += 2.5
            tmax = min(tmax - 3.5, tmin + uniform(rng, 3.0, 8.0))
        elif day.kind == FAIR and day.date.month in (11, 12, 1, 2):
            tmin -= 1.5  # clear, dry winter nights: frost now and then
        elif day.kind == CUMULUS:
            tmax -= 1.0
        elif day.kind == HIGHCLOUD:
            tmin += 2.0
            tmax -= 1.5
        day.tmin = tmin
        day.tmax = max(tmax, tmin + 1.5)


def hourly_temperatures(rng, days):
    """Temperature of every hour 1..24 of days[1:-1]; the first and last day only give the
    curve its ends.  Minimum half an hour after sunrise, maximum at 15 (winter) to 16
    (summer), cooling fastest in the evening."""

    def t_low(day):
        return sunrise_hour(day.doy) + 0.5

    def t_high(day):
        return 15.5 + 0.5 * cos_cycle((day.doy - 200) / 365.0)

    out = []
    noise = 0.0
    for prev, day, following in zip(days, days[1:], days[2:]):
        low_at, high_at = t_low(day), t_high(day)
        prev_high_at = t_high(prev) - 24.0
        next_low_at = t_low(following) + 24.0
        for hour in range(1, 25):
            t = float(hour)
            if t < low_at:
                frac = (t - prev_high_at) / (low_at - prev_high_at)
                temp = prev.tmax - (prev.tmax - day.tmin) * sin_cycle(frac / 4.0)
            elif t <= high_at:
                frac = (t - low_at) / (high_at - low_at)
                temp = day.tmin + (day.tmax - day.tmin) * 0.5 * (1.0 - cos_cycle(frac / 2.0))
            else:
                frac = (t - high_at) / (next_low_at - high_at)
                temp = day.tmax - (day.tmax - following.tmin) * sin_cycle(frac / 4.0)
            noise = 0.6 * noise + 0.25 * normal(rng)
            out.append(temp + noise)
    return out


# ----------------------------------------------------------------------------------------
# Sky condition.

TYPES = ("", "FEW", "SCT", "BKN", "OVC")  # index = cover rank


def report_height(hundreds):
    """A height in hundreds of feet as a report gives it: 1..250, to 100 feet up to 5000,
    500 feet up to 10000, 1000 feet above."""
    if hundreds <= 50.0:
        h = round_half_up(hundreds)
    elif hundreds <= 100.0:
        h = 5 * round_half_up(hundreds / 5.0)
    else:
        h = 10 * round_half_up(hundreds / 10.0)
    return clamp(h, 1, 250)


def sky_text(layers):
    """The sky field for layers given as (cover rank 1..4, height in hundreds of feet) in
    any order: heights strictly ascending, covers never decreasing upward, nothing above an
    overcast, at most three layers; no layer at all is CLR."""
    kept = []  # (rank, reported height)
    for height, rank in sorted((report_height(h), r) for r, h in layers):
        if kept and height == kept[-1][1]:
            kept[-1] = (max(rank, kept[-1][0]), height)
            continue
        if kept and (kept[-1][0] == 4 or len(kept) == 3):
            break
        if kept:
            rank = max(rank, kept[-1][0])
        kept.append((rank, height))
    if not kept:
        return "CLR"
    return " ".join("%s%03d" % (TYPES[r], h) for r, h in kept)


class Sky:
    """The sky from hour to hour: a few slowly wandering cloud bases and a high-cloud
    episode that comes and goes."""

    def __init__(self, rng):
        self.rng = rng
        self.cirrus = False
        self.cirrus_rank = 1
        self.cirrus_base = 250.0
        self.low_base = 3.0
        self.mid_base = 60.0
        self.cu_base = 50.0
        self.hidden = False  # in a spell of VV

    def wander(self, base, step, lo, hi):
        return clamp(base + step * normal(self.rng), lo, hi)

    def high_cloud(self, on_chance, off_chance):
        rng = self.rng
        if self.cirrus:
            if rng.random() < off_chance:
                self.cirrus = False
        elif rng.random() < on_chance:
            self.cirrus = True
            self.cirrus_rank = pick(rng, [0.0, 0.6, 0.3, 0.1])
            self.cirrus_base = uniform(rng, 150.0, 250.0)
        if not self.cirrus:
            return []
        self.cirrus_base = self.wander(self.cirrus_base, 8.0, 120.0, 250.0)
        if rng.random() < 0.05:
            self.cirrus_rank = clamp(self.cirrus_rank + (1 if rng.random() < 0.5 else -1), 1, 3)
        return [(self.cirrus_rank, self.cirrus_base)]

    def hour(self, day, hour):
        rng = self.rng
        kind = day.kind
        if kind == FOG:
            # Fog at night and in the morning; in the evening only if the fog goes on.
            evening = hour >= 19 and day.next_kind == FOG
            if hour < day.fog_lift or evening or day.fog_thick:
                return self.fog(day.fog_depth)
            return self.lifting(hour - day.fog_lift)
        if kind == FAIR:
            summer = 5 <= day.date.month <= 9
            return sky_text(self.high_cloud(0.006 if summer else 0.02, 0.10))
        if kind == CUMULUS:
            layers = self.high_cloud(0.03, 0.08)
            if 11 <= hour <= 18 and rng.random() < 0.85:
                self.cu_base = self.wander(self.cu_base, 3.0, 35.0, 80.0)
                peak = 1.0 - abs(hour - 15) / 5.0
                rank = 2 if rng.random() < 0.8 * peak else 1
                if peak > 0.6 and rng.random() < 0.25:
                    rank = 3
                layers.append((rank, self.cu_base))
                if rng.random() < 0.3:
                    layers.append((rank, self.cu_base + uniform(rng, 15.0, 40.0)))
            return sky_text(layers)
        if kind == HIGHCLOUD:
            layers = self.high_cloud(0.15, 0.05)
            if 12 <= hour <= 21 and rng.random() < 0.7:
                self.mid_base = self.wander(self.mid_base, 6.0, 80.0, 140.0)
                layers.append((pick(rng, [0.0, 0.5, 0.5]), self.mid_base))
            return sky_text(layers)
        if kind == STRATUS:
            self.low_base = self.wander(max(self.low_base, 9.0), 1.5, 9.0, 30.0)
            if rng.random() < 0.2:
                return sky_text([(3, self.low_base), (4, self.low_base + uniform(rng, 4.0, 12.0))])
            return sky_text([(4, self.low_base)])
        if kind == STORM:
            # The cloud thickens and lowers toward the front, then breaks up behind it.
            phase = clamp(0.55 + (hour - day.front_hour) / day.storm_hours, 0.0, 1.0)
            return self.storm(phase)
        raise ValueError(kind)

    def fog(self, depth):
        """Fog or a low overcast close to the ground, around the day's depth (hundreds of
        feet); the sky is hidden (VV) in spells while the fog is thickest."""
        rng = self.rng
        self.low_base = clamp(self.low_base + 0.3 * (depth - self.low_base) + 0.5 * normal(rng), 1.0, 8.0)
        if self.hidden:
            self.hidden = self.low_base < 4.5 and rng.random() < 0.9
        else:
            self.hidden = self.low_base < 3.5 and rng.random() < 0.3
        if self.hidden:
            return "VV%03d" % clamp(round_half_up(self.low_base), 1, 4)
        if rng.random() < 0.1:
            return sky_text([(3, self.low_base), (4, self.low_base + uniform(rng, 2.0, 6.0))])
        return sky_text([(4, self.low_base)])

    def lifting(self, since):
        """The afternoon after the fog lifted: a low deck breaking up."""
        rng = self.rng
        self.low_base = self.wander(self.low_base + 0.8, 0.8, 5.0, 25.0)
        if since < 2:
            return sky_text([(3, self.low_base)])
        if since < 4 and rng.random() < 0.6:
            return sky_text([(2, self.low_base)])
        return sky_text([(1, self.low_base)] if rng.random() < 0.3 else [])

    def storm(self, phase):
        rng = self.rng
        self.mid_base = self.wander(self.mid_base, 5.0, 40.0, 120.0)
        self.low_base = self.wander(max(self.low_base, 12.0), 2.0, 8.0, 45.0)
        low, mid = self.low_base, self.mid_base
        if phase < 0.25:
            return sky_text(self.high_cloud(0.5, 0.02) + [(2, mid)])
        if phase < 0.45:
            return sky_text([(2, low + 10.0), (3, mid), (4, mid + 40.0)])
        if phase < 0.7:
            if rng.random() < 0.5:
                return sky_text([(3, low), (4, mid * 0.6)])
            return sky_text([(2, low * 0.7), (3, low), (4, mid * 0.6)])
        if phase < 0.85:
            return sky_text([(2, low + 10.0), (3, mid)])
        if rng.random() < 0.7:
            return sky_text([(1, low + 20.0), (2, mid)])
        return sky_text([(1, mid)])


def hourly_skies(rng, days):
    sky = Sky(rng)
    return [sky.hour(day, hour) for day in days[1:-1] for hour in range(1, 25)]


# ----------------------------------------------------------------------------------------
# Wind.


def angle_diff(to, frm):
    """to - frm in degrees, in (-180, 180]."""
    d = (to - frm) % 360.0
    return d - 360.0 if d > 180.0 else d


def hourly_winds(rng, days):
    """(speed text, direction text) of every hour of days[1:-1]."""
    out = []
    speed = 3.0  # knots, unrounded
    last_mean = 3.0
    direction = 320.0
    calm = True
    for day in days[1:-1]:
        season = 0.5 * (1.0 + cos_cycle((day.doy - 160) / 365.0))  # 1 in June, 0 in December
        day_peak = 5.0 + 4.0 * season
        night_mean = 2.2 + 1.3 * season
        for hour in range(1, 25):
            # The up-valley breeze from late morning to evening, strongest mid-afternoon.
            breeze = clamp(sin_cycle((hour - 9.0) / 24.0), 0.0, 1.0) if 9 <= hour <= 21 else 0.0
            daytime = breeze > 0.3
            mean = night_mean + (day_peak - night_mean) * breeze
            target = 320.0 if daytime else day.night_dir
            sigma = 1.4
            calm_start, calm_keep = (0.03, 0.35) if daytime else (0.16, 0.75)
            if day.kind == FOG:
                mean *= 0.45
                calm_start, calm_keep = calm_start * 2.5, 0.85
                sigma = 0.9
            elif day.kind == STRATUS:
                mean *= 0.7
                target = 310.0
            elif day.kind == STORM:
                mean += 6.0 if abs(hour - day.front_hour) < 3.0 else 3.0
                target = 150.0 if hour < day.front_hour else 320.0
                calm_start, calm_keep = 0.01, 0.2
                sigma = 2.2
            speed = max(0.0, mean + 0.75 * (speed - last_mean) + sigma * normal(rng))
            last_mean = mean
            calm = rng.random() < (calm_keep if calm else calm_start)
            knots = round_half_up(speed)
            pull = 0.25 if daytime or day.kind == STORM else 0.1
            spread = 12.0 if knots >= 6 else 30.0
            direction = (direction + pull * angle_diff(target, direction) + spread * normal(rng)) % 360.0
            if calm or knots < 2:
                out.append(("0.0", "000"))
                continue
            tenths = round_half_up(knots * KNOT * 10.0)
            speed_text = "%d.%d" % (tenths // 10, tenths % 10)
            if knots <= 6 and rng.random() < (0.03 if daytime else 0.08):
                out.append((speed_text, "VRB"))
                continue
            tens = round_half_up(direction / 10.0)
            out.append((speed_text, "%03d" % (10 * (tens if tens > 0 else 36))))
    return out


# ----------------------------------------------------------------------------------------
# Gaps.

QUANTITIES = ("temp", "ws", "wd", "sky")


def plan_gaps(rng, year_spans, n_hours):
    """Which hours have no record (absent[i]) and which quantities are missing in the
    others (missing[i], a set)."""
    absent = [False] * n_hours
    missing = [set() for _ in range(n_hours)]

    def mark(start, length, quantities):
        for i in range(start, min(start + length, n_hours)):
            if quantities is None:
                absent[i] = True
            else:
                missing[i].update(quantities)

    # Whole days: one or two days a year without records; now and then a day of records
    # with every value missing, and a day without sky.
    for first, last in year_spans:
        n_days = (last - first) // 24
        for _ in range(2 if rng.random() < 0.4 else 1):
            mark(first + 24 * randint(rng, 1, n_days - 2), 24, None)
        if rng.random() < 0.4:
            mark(first + 24 * randint(rng, 1, n_days - 2), 24, QUANTITIES)
        if rng.random() < 0.4:
            mark(first + 24 * randint(rng, 1, n_days - 2), 24, ("sky",))

    for i in range(n_hours):
        u = rng.random()
        if u < 0.0012:
            mark(i, 1 + pick(rng, [5, 3, 2, 1, 1]), None)  # 1..5 hours without records
        elif u < 0.0022:
            mark(i, 1 + pick(rng, [4, 3, 2, 2, 1, 1]), QUANTITIES)  # 1..6 hours all missing
        for q in QUANTITIES:
            u = rng.random()
            if u < 0.003:
                mark(i, 1, (q,))
            elif u < (0.0045 if q == "sky" else 0.004):
                mark(i, randint(rng, 2, 12 if q == "sky" else 6), (q,))

    # The file keeps its first and its last hour.
    absent[0] = absent[-1] = False
    return absent, missing


# ----------------------------------------------------------------------------------------
# Output.

HEADING = "year mo dy hr sky                   temp_C ws_m/s  wd    35.43N 119.05W  LST=GMT-8"


def temp_text(celsius):
    tenths = round_half_up(celsius * 10.0)
    sign = "-" if tenths < 0 else ""
    tenths = abs(tenths)
    return "%s%d.%d" % (sign, tenths // 10, tenths % 10)


def generate(seed, first_year, last_year, clean):
    """The whole file, as bytes."""
    rng = random.Random(seed)
    one = datetime.timedelta(days=1)
    date = datetime.date(first_year, 1, 1) - one
    end = datetime.date(last_year, 12, 31) + one
    dates = []
    while date <= end:
        dates.append(date)
        date += one

    # The weather first, then the gaps, so that --clean changes nothing but the gaps.
    days = plan_days(rng, dates)
    set_extremes(rng, days)
    temps = hourly_temperatures(rng, days)
    skies = hourly_skies(rng, days)
    winds = hourly_winds(rng, days)
    inner = days[1:-1]
    n_hours = 24 * len(inner)
    if clean:
        absent, missing = [False] * n_hours, [()] * n_hours
    else:
        spans = []
        start = 0
        for year in range(first_year, last_year + 1):
            n_days = sum(1 for day in inner if day.date.year == year)
            spans.append((start, start + 24 * n_days))
            start += 24 * n_days
        absent, missing = plan_gaps(rng, spans, n_hours)

    lines = [HEADING]
    i = 0
    for day in inner:
        for hour in range(1, 25):
            if not absent[i]:
                gone = missing[i]
                sky = skies[i]
                sky = "-" if "sky" in gone else "'" + sky + "'" if " " in sky else sky
                temp = "--" if "temp" in gone else temp_text(temps[i])
                ws = "-" if "ws" in gone else winds[i][0]
                wd = "---" if "wd" in gone else winds[i][1]
                d = day.date
                lines.append("%4d %2d %2d %2d %-22s %5s %5s  %3s" % (d.year, d.month, d.day, hour, sky, temp, ws, wd))
            i += 1
    return "".join(line + "\r\n" for line in lines).encode("ascii")


def main(argv):
    parser = argparse.ArgumentParser(description="Write the sample hourly observation file of obs2met.")
    parser.add_argument("--seed", type=int, default=SEED, help="seed of the generator (default %d)" % SEED)
    parser.add_argument("--clean", action="store_true", help="every hour present, no missing values")
    parser.add_argument(
        "--years", nargs=2, type=int, metavar=("FIRST", "LAST"), default=[1999, 2003],
        help="first and last calendar year (default 1999 2003)",
    )
    parser.add_argument(
        "output", nargs="?", default=DEFAULT_OUTPUT,
        help="file to write (default: data/Dovudivadav_QUIL_9903.out of this checkout; - for standard output)",
    )
    args = parser.parse_args(argv)
    first, last = args.years
    if not 1000 <= first <= last <= 9998:
        parser.error("--years needs four-digit years, FIRST <= LAST")
    data = generate(args.seed, first, last, args.clean)
    if args.output == "-":
        sys.stdout.buffer.write(data)
        sys.stdout.buffer.flush()
    else:
        with open(args.output, "wb") as out:
            out.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
