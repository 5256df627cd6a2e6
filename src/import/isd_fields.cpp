// The fields of the observation record from the elements of an ISD record (either form):
// the wind, the air temperature and the sky, each value with its quality code.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include <common/observation_format.hpp>

#include "import/isd.hpp"
#include "import/line_text.hpp"

namespace obs2met::import {

namespace {

namespace format = observation_format;

// ---- Values ----

constexpr std::string_view kMissingDirection = "999";
constexpr std::string_view kMissingSpeed = "9999";
constexpr std::string_view kMissingTemperature = "+9999";
constexpr std::string_view kMissingHeight = "+99999";
constexpr std::string_view kMissingBaseHeight = "99999";  // GF1: unsigned
// AIR-TEMPERATURE-OBSERVATION air temperature: MIN -0932, MAX +0618 (tenths of a degree C).
constexpr std::int32_t kLowestTemperatureTenths = -932;
constexpr std::int32_t kHighestTemperatureTenths = 618;
constexpr char kWindCalm = 'C';
constexpr char kWindVariable = 'V';
constexpr std::int32_t kHighestDirection = 360;
// Highest of the heights written: three digits of hundreds of feet.
constexpr std::int32_t kHighestHundredsOfFeet = 999;

// A speed the converter would take for its missing code (999 m/s) or its edge (998).
constexpr std::int32_t kFirstUnwritableSpeedTenths = 9980;

// A value of an element and its quality code, taken or made missing, and counted.
class Quality {
  public:
    Quality(bool drop_suspect, IsdQualityCounts& counts)
        : drop_suspect_(drop_suspect), counts_(counts) {}

    // True when a value that is present (not its missing code) with this quality code is
    // used.
    bool accepts(char code) {
        switch (isd_quality(code)) {
            case IsdQuality::accepted:
                return true;
            case IsdQuality::suspect:
                if (drop_suspect_) {
                    ++counts_.suspect_dropped;
                    return false;
                }
                ++counts_.suspect_kept;
                return true;
            case IsdQuality::erroneous:
                ++counts_.erroneous;
                return false;
        }
        return true;
    }

  private:
    bool drop_suspect_;
    IsdQualityCounts& counts_;
};

// ---- Wind and temperature ----

void read_wind(std::string_view wind, Quality& quality, Fields& fields) {
    if (wind.size() != 10) return;
    const std::string_view direction = wind.substr(0, 3);
    const char direction_quality = wind[3];
    const char type = wind[4];
    const std::string_view speed = wind.substr(5, 4);
    const char speed_quality = wind[9];

    std::optional<std::int32_t> tenths;  // of a metre per second
    if (speed != kMissingSpeed) {
        tenths = unsigned_value(speed);
        if (tenths && !quality.accepts(speed_quality)) tenths.reset();
    }
    // An accepted speed of 0 is a calm, whatever the type and the direction.
    if (tenths && *tenths == 0) {
        fields.speed = 0;
        fields.direction = 0;
        return;
    }
    // A calm without its speed, as a SYNOP's "/////": neither speed nor direction.
    if (!tenths && type == kWindCalm) return;
    if (tenths && *tenths < kFirstUnwritableSpeedTenths)
        fields.speed = static_cast<std::int16_t>(*tenths);

    if (direction == kMissingDirection) {
        // 999 with type V is a variable direction, a value with its quality code.
        if (type == kWindVariable && quality.accepts(direction_quality))
            fields.direction = kVariable;
        return;
    }
    const std::optional<std::int32_t> degrees = unsigned_value(direction);
    if (!degrees || !quality.accepts(direction_quality)) return;
    if (*degrees >= 1 && *degrees <= kHighestDirection)
        fields.direction = static_cast<std::int16_t>(*degrees);
}

void read_temperature(std::string_view temperature, Quality& quality, Fields& fields) {
    if (temperature.size() != 6) return;
    const std::string_view value = temperature.substr(0, 5);
    if (value == kMissingTemperature) return;
    const std::optional<std::int32_t> tenths = signed_value(value, 4);
    // A value outside the format document's range (-9999 among them) is no temperature.
    if (!tenths || *tenths < kLowestTemperatureTenths || *tenths > kHighestTemperatureTenths)
        return;
    if (quality.accepts(temperature[5])) fields.temperature = static_cast<std::int16_t>(*tenths);
}

// ---- Sky ----

// What a layer's coverage code says.
enum class Cover : std::uint8_t { clear, few, scattered, broken, overcast, obscured, missing };

constexpr std::array<std::string_view, 4> kAmounts = format::kLayerAmounts;  // FEW..OVC

// GD coverage: 0 clear, 1 FEW, 2 SCT, 3 BKN, 4 OVC, 5 obscured, 6 partially obscured.
// clang-format off
constexpr std::array<Cover, 7> kSummationCover{
    Cover::clear, Cover::few, Cover::scattered, Cover::broken, Cover::overcast,
    Cover::obscured, Cover::few};
// GA and GF1 coverage in oktas: 00 clear, 01-02 FEW, 03-04 SCT, 05-07 BKN, 08 OVC,
// 09 obscured, 10 partial obscuration; GF1 also in tenths: 11-13 SCT, 14-16 BKN, 17-19 OVC.
constexpr std::array<Cover, 20> kOktasCover{
    Cover::clear,
    Cover::few, Cover::few,
    Cover::scattered, Cover::scattered,
    Cover::broken, Cover::broken, Cover::broken,
    Cover::overcast,
    Cover::obscured,
    Cover::few,
    Cover::scattered, Cover::scattered, Cover::scattered,
    Cover::broken, Cover::broken, Cover::broken,
    Cover::overcast, Cover::overcast, Cover::overcast};
// clang-format on
constexpr std::size_t kLayerCodes = 11;  // GA: 00 to 10

// One layer as read: its cover and height in hundreds of feet (or none).
struct Layer {
    Cover cover = Cover::missing;
    std::optional<std::int32_t> height;
};

// Metres to hundreds of feet, rounded to nearest (half up): m / 30.48, in whole numbers.
std::int32_t hundreds_of_feet(std::int32_t metres) {
    if (metres <= 0) return 0;
    constexpr std::int32_t kCentimetresPerHundredFeet = 3048;
    const std::int64_t centimetres = std::int64_t{metres} * 100;
    const std::int64_t hundreds =
        (centimetres * 2 + kCentimetresPerHundredFeet) / (2 * kCentimetresPerHundredFeet);
    return static_cast<std::int32_t>(std::min<std::int64_t>(hundreds, kHighestHundredsOfFeet));
}

// A cover code: what `covers` says it means, missing for a code beyond them.
Cover cover_of(std::string_view code, std::span<const Cover> covers) {
    const std::optional<std::int32_t> value = unsigned_value(code);
    if (!value || *value < 0 || static_cast<std::size_t>(*value) >= covers.size())
        return Cover::missing;
    return covers[static_cast<std::size_t>(*value)];
}

// A height and its quality code: signed metres ("+00762") or GF1's unsigned five digits.
std::optional<std::int32_t> height_of(std::string_view height, char code, bool is_signed,
                                      Quality& quality) {
    if (height == (is_signed ? kMissingHeight : kMissingBaseHeight)) return std::nullopt;
    const std::optional<std::int32_t> metres =
        is_signed ? signed_value(height, 5) : unsigned_value(height);
    if (!metres || !quality.accepts(code)) return std::nullopt;
    return hundreds_of_feet(*metres);
}

Cover accepted_cover(Cover cover, char code, Quality& quality) {
    if (cover == Cover::missing) return cover;
    return quality.accepts(code) ? cover : Cover::missing;
}

// Where a cloud group holds its layer: the cover's code at the start and its quality code,
// the base height (signed metres "+00762", or GF1's unsigned five digits) and its quality.
struct LayerLayout {
    std::size_t size;               // the group's length
    std::size_t cover_width;        // the cover's code, at the start
    std::span<const Cover> covers;  // what each cover code means
    std::size_t cover_quality_at;
    std::size_t height_at;
    std::size_t height_width;
    bool height_signed;
    std::size_t height_quality_at;
};

// clang-format off
// GD: coverage 1, coverage #2 2, quality 1, height 6, quality 1, characteristic 1.
constexpr LayerLayout kSummationLayer{12, 1, kSummationCover, 3, 4, 6, true, 10};
// GA: coverage 2, quality 1, base height 6, quality 1, cloud type 2, quality 1.
constexpr LayerLayout kCoverLayer{
    13, 2, std::span<const Cover>(kOktasCover).first(kLayerCodes), 2, 3, 6, true, 9};
// GF1: total coverage 2, opaque coverage 2, quality 1, lowest cloud cover 2, quality 1,
// low cloud genus 2, quality 1, lowest cloud base height 5, quality 1, mid and high genus.
constexpr LayerLayout kConditionLayer{23, 2, kOktasCover, 4, 11, 5, false, 16};
// clang-format on

// The layer of a cloud group laid out as `layout` says; cover and height missing in a
// group of another length.
Layer layer_of(std::string_view group, const LayerLayout& layout, Quality& quality) {
    Layer layer;
    if (group.size() != layout.size) return layer;
    const Cover cover = cover_of(group.substr(0, layout.cover_width), layout.covers);
    layer.cover = accepted_cover(cover, group[layout.cover_quality_at], quality);
    layer.height = height_of(group.substr(layout.height_at, layout.height_width),
                             group[layout.height_quality_at], layout.height_signed, quality);
    return layer;
}

// A layer without its coverage, or, other than clear, without its height.
bool is_missing_layer(const Layer& layer) {
    return layer.cover == Cover::missing || (layer.cover != Cover::clear && !layer.height);
}

// The rank of a cloud layer's amount, FEW lowest.
std::size_t amount_rank(Cover cover) {
    return static_cast<std::size_t>(cover) - static_cast<std::size_t>(Cover::few);
}

// The indexes of the cloud layers written, in record order, into `clouds`; gives their
// number. More than three: the first, then the two of greatest amount among the rest (the
// lower on a tie).
std::size_t cloud_layers_written(const std::array<Layer, kIsdLayerGroups>& layers,
                                 std::size_t count,
                                 std::array<std::size_t, kIsdLayerGroups>& clouds) {
    std::size_t cloud_count = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (layers[i].cover != Cover::clear && layers[i].cover != Cover::obscured)
            clouds[cloud_count++] = i;
    }
    if (cloud_count <= format::kMaxLayers) return cloud_count;
    std::array<std::size_t, kIsdLayerGroups> rest{};
    std::copy(clouds.begin() + 1, clouds.begin() + cloud_count, rest.begin());
    const std::size_t rest_count = cloud_count - 1;
    std::stable_sort(rest.begin(), rest.begin() + rest_count, [&](std::size_t a, std::size_t b) {
        const std::size_t ra = amount_rank(layers[a].cover);
        const std::size_t rb = amount_rank(layers[b].cover);
        if (ra != rb) return ra > rb;
        return *layers[a].height < *layers[b].height;
    });
    std::sort(rest.begin(), rest.begin() + 2);
    clouds[1] = rest[0];
    clouds[2] = rest[1];
    return format::kMaxLayers;
}

// The sky text of the layers (in record order): the first decides between clear, obscured
// and cloud layers; a missing coverage, or a missing height of a layer that is not clear,
// makes the sky missing. Clear and obscured layers after a first cloud layer add nothing.
// More than three cloud layers: the first, then the two of greatest amount among the rest
// (the lower on a tie), in record order.
void write_sky(const std::array<Layer, kIsdLayerGroups>& layers, std::size_t count,
               Fields& fields) {
    std::size_t length = 0;
    const auto put = [&](std::string_view text) {
        std::copy(text.begin(), text.end(), fields.sky.begin() + length);
        length += text.size();
    };
    const auto put_height = [&](std::int32_t height) {
        const std::array<char, format::kHeightDigits> digits{
            static_cast<char>('0' + height / 100), static_cast<char>('0' + height / 10 % 10),
            static_cast<char>('0' + height % 10)};
        put({digits.data(), digits.size()});
    };
    const auto missing = [&] {
        length = 0;
        put(format::kMissingSky);
        fields.layers = 0;
        fields.sky_length = static_cast<std::uint8_t>(length);
    };
    fields.layers = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (is_missing_layer(layers[i])) return missing();
    }
    if (count == 0) return missing();

    const Layer& first = layers[0];
    if (first.cover == Cover::clear) {
        put(format::kClearSky);
    } else if (first.cover == Cover::obscured) {
        put(format::kVerticalVisibility);
        put_height(*first.height);
    } else {
        std::array<std::size_t, kIsdLayerGroups> clouds{};  // indexes of the cloud layers
        const std::size_t cloud_count = cloud_layers_written(layers, count, clouds);
        for (std::size_t k = 0; k < cloud_count; ++k) {
            const Layer& layer = layers[clouds[k]];
            if (k > 0) put(" ");
            put(kAmounts[amount_rank(layer.cover)]);
            put_height(*layer.height);
        }
        fields.layers = static_cast<std::uint8_t>(cloud_count);
    }
    fields.sky_length = static_cast<std::uint8_t>(length);
}
}  // namespace

IsdQuality isd_quality(char code) {
    switch (code) {
        case '2':
        case '6':
            return IsdQuality::suspect;
        case '3':
        case '7':
            return IsdQuality::erroneous;
        default:
            return IsdQuality::accepted;
    }
}

Fields isd_fields(const IsdElements& elements, bool drop_suspect, IsdQualityCounts& counts) {
    Fields fields;
    Quality quality(drop_suspect, counts);
    read_wind(elements.wind, quality, fields);
    read_temperature(elements.temperature, quality, fields);

    std::array<Layer, kIsdLayerGroups> layers{};
    std::size_t count = 0;
    // A missing layer after the third is left out, as in a METAR; one of the first three
    // makes the sky missing (write_sky).
    const auto take = [&](const Layer& layer) {
        if (count >= format::kMaxLayers && is_missing_layer(layer)) return;
        layers[count++] = layer;
    };
    if (elements.gd.size() > 0) {
        for (std::size_t i = 0; i < elements.gd.size(); ++i)
            take(layer_of(elements.gd[i], kSummationLayer, quality));
    } else if (elements.ga.size() > 0) {
        for (std::size_t i = 0; i < elements.ga.size(); ++i)
            take(layer_of(elements.ga[i], kCoverLayer, quality));
    } else if (!elements.gf.empty()) {
        take(layer_of(elements.gf, kConditionLayer, quality));
    }
    write_sky(layers, count, fields);
    return fields;
}

}  // namespace obs2met::import
