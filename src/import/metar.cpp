#include "import/metar.hpp"

#include <algorithm>
#include <utility>

#include "common/characters.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

namespace format = observation_format;

constexpr std::string_view kRemarks = "RMK";
constexpr std::array<std::string_view, 3> kTrendWords{"NOSIG", "BECMG", "TEMPO"};
// The military colour states, each followed by a forecast of its own; "BLACK" (the
// airfield closed) comes before one of them, as a group of its own or joined to it.
constexpr std::array<std::string_view, 8> kColourStates{"BLU",  "WHT",  "GRN", "YLO",
                                                        "YLO1", "YLO2", "AMB", "RED"};
constexpr std::string_view kBlack = "BLACK";
constexpr std::array<std::string_view, 5> kClearWords{"CLR", "SKC", "NSC", "NCD", "CAVOK"};
constexpr std::array<std::string_view, 3> kCloudTypes{"CB", "TCU", "///"};
constexpr std::string_view kSlashes3 = "///";
constexpr std::string_view kNoWind = "/////";  // a wind group without any value

// Knots to metres per second: 0.514444, applied in millionths so that the rounding to
// tenths is exact.
constexpr std::int64_t kMetresPerSecondPerKnotMillionths = 514444;
constexpr std::int32_t kHighestDirection = 360;
// A speed the converter would take for its missing code (999 m/s) or its edge (998).
constexpr std::int32_t kFirstUnwritableSpeedTenths = 9980;

template <std::size_t N>
bool is_one_of(std::string_view group, const std::array<std::string_view, N>& words) {
    return std::find(words.begin(), words.end(), group) != words.end();
}

bool is_station(std::string_view group) {
    return group.size() == 4 && std::all_of(group.begin(), group.end(),
                                            [](char c) { return is_digit(c) || is_upper(c); });
}

// A trend word, or a colour state, which the forecast follows likewise.
bool starts_trend(std::string_view group) {
    if (is_one_of(group, kTrendWords) || group == kBlack) return true;
    if (group.starts_with(kBlack)) group.remove_prefix(kBlack.size());
    return is_one_of(group, kColourStates);
}

// ddhhmmZ
bool is_day_time(std::string_view group) {
    return group.size() == 7 && group[6] == 'Z' && is_digits(group.substr(0, 6), 6);
}

// The blank-separated groups of a report, one at a time.
struct Groups {
    std::string_view rest;

    bool next(std::string_view& group) {
        std::size_t start = 0;
        while (start < rest.size() && is_blank(rest[start])) ++start;
        if (start == rest.size()) return false;
        std::size_t end = start;
        while (end < rest.size() && !is_blank(rest[end])) ++end;
        group = rest.substr(start, end - start);
        rest.remove_prefix(end);
        return true;
    }
};

// The wind group dddff[Gfff]KT (or MPS, KMH): direction 3 digits, VRB or ///; speed and
// gust 2 or 3 digits, or //. False when `group` is not one. The gust is not kept.
bool read_wind(std::string_view group, std::int16_t& speed, std::int16_t& direction) {
    SpeedUnit unit{};
    if (group.ends_with("KT")) {
        unit = SpeedUnit::knots;
        group.remove_suffix(2);
    } else if (group.ends_with("MPS")) {
        unit = SpeedUnit::metres_per_second;
        group.remove_suffix(3);
    } else if (group.ends_with("KMH")) {
        unit = SpeedUnit::kilometres_per_hour;
        group.remove_suffix(3);
    } else {
        return false;
    }
    if (group.size() < 5) return false;
    const std::string_view ddd = group.substr(0, 3);
    std::string_view ff = group.substr(3);
    const std::size_t gust = ff.find('G');
    if (gust != std::string_view::npos) {
        const std::string_view fmfm = ff.substr(gust + 1);
        if (fmfm != "//" && !is_digits(fmfm, 2) && !is_digits(fmfm, 3)) return false;
        ff = ff.substr(0, gust);
    }
    const bool no_speed = ff == "//";
    if (!no_speed && !is_digits(ff, 2) && !is_digits(ff, 3)) return false;
    const bool variable = ddd == "VRB";
    const bool no_direction = ddd == kSlashes3;
    if (!variable && !no_direction && !is_digits(ddd, 3)) return false;

    speed = kNoValue;
    if (!no_speed) {
        const std::int32_t tenths = speed_tenths(digits_value(ff), unit);
        if (tenths < kFirstUnwritableSpeedTenths) speed = static_cast<std::int16_t>(tenths);
    }
    direction = kNoValue;
    if (variable) {
        direction = kVariable;
    } else if (!no_direction) {
        const int degrees = digits_value(ddd);
        // 000 is a calm; with a wind blowing it names no direction (north is 360).
        if (degrees == 0 && speed == 0) direction = 0;
        if (degrees > 0 && degrees <= kHighestDirection)
            direction = static_cast<std::int16_t>(degrees);
    }
    return true;
}

// One part of the group TT/TdTd: M (minus) and two digits, or // for none. Gives the
// characters it takes, 0 when `text` does not start with one.
std::size_t read_temperature_part(std::string_view text, std::int16_t& tenths) {
    if (text.starts_with("//")) {
        tenths = kNoValue;
        return 2;
    }
    const std::size_t sign = !text.empty() && text[0] == 'M' ? 1 : 0;
    if (text.size() < sign + 2 || !is_digits(text.substr(sign, 2), 2)) return 0;
    const int whole = digits_value(text.substr(sign, 2));
    tenths = static_cast<std::int16_t>((sign == 1 ? -whole : whole) * 10);
    return sign + 2;
}

// The temperature group TT/TdTd of the report's body, the dew point optional (TT/). False
// when `group` is not one; `tenths` is kNoValue when TT is //.
bool read_temperature(std::string_view group, std::int16_t& tenths) {
    const std::size_t taken = read_temperature_part(group, tenths);
    if (taken == 0 || taken >= group.size() || group[taken] != '/') return false;
    const std::string_view dew_point = group.substr(taken + 1);
    if (dew_point.empty()) return true;
    std::int16_t ignored = 0;
    return read_temperature_part(dew_point, ignored) == dew_point.size();
}

// The remark group TsnnnSnnn: temperature and dew point in tenths, sign digit 1 for minus.
// The temperature half alone (Tsnnn) is read too.
bool read_remark_temperature(std::string_view group, std::int16_t& tenths) {
    const auto is_half = [](std::string_view half) {
        return (half[0] == '0' || half[0] == '1') && is_digits(half.substr(1), 3);
    };
    if ((group.size() != 5 && group.size() != 9) || group[0] != 'T') return false;
    if (!is_half(group.substr(1, 4)) || (group.size() == 9 && !is_half(group.substr(5, 4))))
        return false;
    const int value = digits_value(group.substr(2, 3));
    tenths = static_cast<std::int16_t>(group[1] == '1' ? -value : value);
    return true;
}

// A cloud layer: amount FEW, SCT, BKN, OVC or ///, height three digits or ///, and an
// optional cloud type CB, TCU or ///; also a cloud type alone after /// (amount and height
// not observed). False when `group` is not one.
bool read_layer(std::string_view group, std::string_view& amount, std::string_view& height) {
    if (group == "///CB" || group == "///TCU") {
        amount = kSlashes3;
        height = kSlashes3;
        return true;
    }
    if (group.size() < 6) return false;
    amount = group.substr(0, 3);
    height = group.substr(3, 3);
    const std::string_view type = group.substr(6);
    return (is_one_of(amount, format::kLayerAmounts) || amount == kSlashes3) &&
           (is_digits(height, 3) || height == kSlashes3) &&
           (type.empty() || is_one_of(type, kCloudTypes));
}

// The sky groups of a report: the first one decides the kind of sky (clear, vertical
// visibility or cloud layers); layers after a first layer count up to three.
class Sky {
  public:
    void take(std::string_view group) {
        std::string_view amount;
        std::string_view height;
        if (is_one_of(group, kClearWords)) {
            if (kind_ == Kind::none) kind_ = Kind::clear;
        } else if (group.size() == 5 && group.starts_with(format::kVerticalVisibility) &&
                   (is_digits(group.substr(2), 3) || group.substr(2) == kSlashes3)) {
            if (kind_ == Kind::none) {
                kind_ = Kind::vertical;
                vertical_height_ = group.substr(2);
            }
        } else if (read_layer(group, amount, height)) {
            if (kind_ == Kind::none) kind_ = Kind::layers;
            if (kind_ == Kind::layers && count_ < kLayersRead) {
                amounts_[count_] = amount;
                heights_[count_] = height;
                ++count_;
            }
        }
    }

    void write(Fields& fields) const {
        std::size_t length = 0;
        const auto put = [&](std::string_view text) {
            std::copy(text.begin(), text.end(), fields.sky.begin() + length);
            length += text.size();
        };
        fields.layers = 0;
        switch (kind_) {
            case Kind::none:
                put(format::kMissingSky);
                break;
            case Kind::clear:
                put(format::kClearSky);
                break;
            case Kind::vertical:
                if (vertical_height_ == kSlashes3) {
                    put(format::kMissingSky);
                } else {
                    put(format::kVerticalVisibility);
                    put(vertical_height_);
                }
                break;
            case Kind::layers: {
                const auto unobserved = [&](std::size_t i) {
                    return amounts_[i] == kSlashes3 || heights_[i] == kSlashes3;
                };
                const std::array<std::size_t, format::kMaxLayers> kept = kept_layers();
                const std::size_t written = std::min(count_, format::kMaxLayers);
                bool missing = false;
                for (std::size_t i = 0; i < written; ++i)
                    missing = missing || unobserved(i) || unobserved(kept[i]);
                if (missing) {
                    put(format::kMissingSky);
                    break;
                }
                for (std::size_t i = 0; i < written; ++i) {
                    if (i > 0) put(" ");
                    put(amounts_[kept[i]]);
                    put(heights_[kept[i]]);
                }
                fields.layers = static_cast<std::uint8_t>(written);
                break;
            }
        }
        fields.sky_length = static_cast<std::uint8_t>(length);
    }

  private:
    // Layers read of one report; more are ignored.
    static constexpr std::size_t kLayersRead = 16;

    // The rank of a layer's amount: FEW 1 .. OVC 4; 0 when its amount or its height is
    // not observed, so that such a layer is kept only when nothing better is left.
    int amount_rank(std::size_t layer) const {
        if (heights_[layer] == kSlashes3) return 0;
        for (std::size_t i = 0; i < format::kLayerAmounts.size(); ++i) {
            if (format::kLayerAmounts[i] == amounts_[layer]) return static_cast<int>(i) + 1;
        }
        return 0;
    }

    // The layers written, in report order: all of up to three; of more, the first and
    // then the two of greatest amount among the rest, the lower one on a tie, the earlier
    // on a full tie.
    std::array<std::size_t, format::kMaxLayers> kept_layers() const {
        std::array<std::size_t, format::kMaxLayers> kept{0, 1, 2};
        if (count_ <= format::kMaxLayers) return kept;
        const auto height = [&](std::size_t i) {
            return heights_[i] == kSlashes3 ? 0 : digits_value(heights_[i]);
        };
        const auto better = [&](std::size_t a, std::size_t b) {
            const int rank_a = amount_rank(a);
            const int rank_b = amount_rank(b);
            if (rank_a != rank_b) return rank_a > rank_b;
            if (height(a) != height(b)) return height(a) < height(b);
            return a < b;
        };
        std::size_t best = 1;
        for (std::size_t i = 2; i < count_; ++i) {
            if (better(i, best)) best = i;
        }
        std::size_t second = best == 1 ? 2 : 1;
        for (std::size_t i = 1; i < count_; ++i) {
            if (i != best && better(i, second)) second = i;
        }
        kept[1] = std::min(best, second);
        kept[2] = std::max(best, second);
        return kept;
    }

    enum class Kind { none, clear, vertical, layers };
    Kind kind_ = Kind::none;
    std::string_view vertical_height_;
    std::array<std::string_view, kLayersRead> amounts_{};
    std::array<std::string_view, kLayersRead> heights_{};
    std::size_t count_ = 0;
};

// The report without its trailing blanks and "=".
std::string_view without_end_mark(std::string_view text) {
    text = trim_blanks(text);
    if (text.ends_with('=')) text.remove_suffix(1);
    return trim_blanks(text);
}

}  // namespace

std::int32_t speed_tenths(std::int32_t speed, SpeedUnit unit) {
    switch (unit) {
        case SpeedUnit::knots:
            return static_cast<std::int32_t>((speed * kMetresPerSecondPerKnotMillionths + 50000) /
                                             100000);
        case SpeedUnit::metres_per_second:
            return speed * 10;
        case SpeedUnit::kilometres_per_hour:
            return (speed * 100 + 18) / 36;  // speed / 3.6 in tenths, half up
    }
    return 0;
}

namespace {

// Heading: [METAR|SPECI [COR]] station ddhhmmZ [COR] [AUTO]. Reads it into `report`; false
// with `reason` set when it is no heading. `have` and `group` are left at the first group
// after it.
bool read_heading(Groups& groups, Report& report, bool& have, std::string_view& group,
                  std::string& reason) {
    have = groups.next(group);
    if (have && (group == "METAR" || group == "SPECI")) {
        report.special = group == "SPECI";
        have = groups.next(group);
        if (have && group == "COR") {
            report.correction = true;
            have = groups.next(group);
        }
    }
    if (!have) {
        reason = "no station";
        return false;
    }
    if (!is_station(group)) {
        reason = excerpt(group);
        reason += " is not a station (4 letters or digits)";
        return false;
    }
    report.station = group;
    if (!groups.next(group) || !is_day_time(group)) {
        reason = "no day-time group ddhhmmZ after the station";
        return false;
    }
    have = groups.next(group);
    while (have && (group == "COR" || group == "AUTO")) {
        if (group == "COR") report.correction = true;
        have = groups.next(group);
    }
    return true;
}

// What the walk over a report's groups has read so far: the part it is in, the first wind
// and temperature of the body, the first temperature of the remarks, the sky.
struct Body {
    Body(Sky& sky_read, Fields& read_into) : sky(sky_read), fields(read_into) {}

    enum Part : std::uint8_t { body = 1, trend = 2, remarks = 4 };
    Part part = body;
    bool wind_seen = false;
    bool temperature_seen = false;
    bool remark_temperature_seen = false;
    std::int16_t temperature = kNoValue;
    std::int16_t remark_temperature = kNoValue;
    Sky& sky;  // a reference, so that the walk's state stays apart from what the sky keeps
    Fields& fields;
};

// RMK: the remarks begin.
bool take_remarks_mark(std::string_view group, Body& body) {
    if (group != kRemarks) return false;
    body.part = Body::remarks;
    return true;
}

// The first remark temperature TsnnnSnnn.
bool take_remark_temperature(std::string_view group, Body& body) {
    std::int16_t tenths = kNoValue;
    if (body.remark_temperature_seen || !read_remark_temperature(group, tenths)) return false;
    body.remark_temperature_seen = true;
    body.remark_temperature = tenths;
    return true;
}

// A trend word or a colour state: the trend begins.
bool take_trend_mark(std::string_view group, Body& body) {
    if (!starts_trend(group)) return false;
    body.part = Body::trend;
    return true;
}

// Any group, passed over.
bool pass_over(std::string_view, Body&) {
    return true;
}

// Before any wind group "/////" is the wind, not the temperature.
bool take_no_wind(std::string_view group, Body& body) {
    if (group != kNoWind || body.wind_seen) return false;
    body.wind_seen = true;
    return true;
}

// A wind group; the first one counts.
bool take_wind(std::string_view group, Body& body) {
    std::int16_t speed = kNoValue;
    std::int16_t direction = kNoValue;
    if (!read_wind(group, speed, direction)) return false;
    if (!body.wind_seen) {
        body.fields.speed = speed;
        body.fields.direction = direction;
    }
    body.wind_seen = true;
    return true;
}

// A temperature group TT/TdTd; the first one counts.
bool take_temperature(std::string_view group, Body& body) {
    std::int16_t tenths = kNoValue;
    if (!read_temperature(group, tenths)) return false;
    if (!body.temperature_seen) body.temperature = tenths;
    body.temperature_seen = true;
    return true;
}

// A sky group, or a group of another kind, which the sky passes over.
bool take_sky(std::string_view group, Body& body) {
    body.sky.take(group);
    return true;
}

// The readers of the groups, tried in turn on each group until one takes it: `parts`, the
// parts of the report (Body::Part bits) where a reader is tried.
struct GroupReader {
    std::uint8_t parts;
    bool (*take)(std::string_view group, Body& body);
};
constexpr std::uint8_t kEveryPart = Body::body | Body::trend | Body::remarks;
// clang-format off
constexpr std::array<GroupReader, 9> kGroupReaders{{
    // parts                       reader
    {kEveryPart,                   take_remarks_mark},
    {Body::remarks,                take_remark_temperature},
    {Body::remarks,                pass_over},
    {Body::body | Body::trend,     take_trend_mark},
    {Body::trend,                  pass_over},
    {Body::body,                   take_no_wind},
    {Body::body,                   take_wind},
    {Body::body,                   take_temperature},
    {Body::body,                   take_sky},
}};
// clang-format on

// The group given to the readers of the table in turn, until one takes it. The walk is
// unrolled when compiled (each reader a constant of the table), so that the readers are
// inlined as an if/else chain would be.
template <std::size_t... Index>
void take_group(std::string_view group, Body& body, std::index_sequence<Index...>) {
    ((((kGroupReaders[Index].parts & body.part) != 0 && kGroupReaders[Index].take(group, body)) ||
      ...));
}

// The body, then the trend, then the remarks, from `group` on: the first wind, the first
// temperature (the remark's tenths before the body's whole degrees), the sky.
void read_body(Groups& groups, bool have, std::string_view group, Fields& fields) {
    Sky sky;
    Body body(sky, fields);
    for (; have; have = groups.next(group))
        take_group(group, body, std::make_index_sequence<kGroupReaders.size()>{});
    fields.temperature = body.remark_temperature_seen ? body.remark_temperature : body.temperature;
    sky.write(fields);
}

}  // namespace

std::optional<Report> decode_report(std::string_view text, std::string& reason) {
    Groups groups{without_end_mark(text)};
    Report report;
    bool have = false;
    std::string_view group;
    if (!read_heading(groups, report, have, group, reason)) return std::nullopt;
    if (have && group == "NIL") {
        report.nil = true;
        return report;
    }
    read_body(groups, have, group, report.fields);
    return report;
}

}  // namespace obs2met::import
