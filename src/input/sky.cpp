#include "input/sky.hpp"

#include <array>
#include <string_view>

#include "common/characters.hpp"
#include "common/observation_format.hpp"
#include "input/digits.hpp"
#include "lines/console.hpp"

namespace obs2met {

namespace {

using namespace observation_format;

// A layer's columns: its type, then its height.
constexpr std::size_t kTypeWidth = kLayerWidth - kHeightDigits;

// Cover of each cloud layer type, as a fraction of the sky, by layer position.
struct LayerCover {
    std::string_view type;
    float layer1;
    float layer2;
    float layer3;
};

// A few clouds in the second layer count as no cover: kept on purpose, so that FEW040
// FEW080 stays at 0.2.
// clang-format off
constexpr std::array<LayerCover, 5> kLayerCovers{{
    // type              layer 1  layer 2  layer 3
    {kClearSky,          0.0f,    0.0f,    0.0f},
    {kLayerAmounts[0],   0.2f,    0.0f,    0.2f},  // FEW
    {kLayerAmounts[1],   0.3f,    0.3f,    0.3f},  // SCT
    {kLayerAmounts[2],   0.7f,    0.7f,    0.7f},  // BKN
    {kLayerAmounts[3],   1.0f,    1.0f,    1.0f},  // OVC
}};
// clang-format on

constexpr float kVerticalVisibilityCover = 0.1f;  // VV: sky obscured, layer 1 only

const LayerCover* find_layer_type(std::string_view type) {
    for (const LayerCover& entry : kLayerCovers) {
        if (entry.type == type) return &entry;
    }
    return nullptr;
}

// Layer 2 or 3 (`layer`: its six columns, type then height): its cover, 0.0 for an unknown
// type, raises C when larger; its height, whatever the type, lowers H when smaller.
void take_upper_layer(std::string_view layer, float LayerCover::*cover_of_position,
                      std::string_view unknown_type, const Observation& record, float& C, int& H,
                      std::ostream& console) {
    float cover = 0.0f;
    if (const LayerCover* type = find_layer_type(layer.substr(0, kTypeWidth))) {
        cover = type->*cover_of_position;
    } else {
        write_console_line(console, {unknown_type, record.iyr, record.imon, record.iday, record.ihr,
                                     ConsoleItem::echo(layer)});
    }
    const int height = chartonum(layer.substr(kTypeWidth, kHeightDigits), record.iyr, record.imon,
                                 record.iday, record.ihr, console);
    if (cover > C) C = cover;
    if (height < H) H = height;
}

// No layer type is a missing sky or a vertical visibility, which the decoding looks for
// first.
constexpr bool types_apart() {
    for (const LayerCover& entry : kLayerCovers) {
        if (entry.type.starts_with(kVerticalVisibility) || entry.type.starts_with(kMissingSky))
            return false;
    }
    return true;
}
static_assert(types_apart());

// The common sky, one layer of a known type (but VV) with three height digits or none
// (column 4 blank), and no second layer: its cover and height as the whole decoding below
// gives them, which prints nothing for it. False for any other sky (C and H untouched).
bool decode_one_layer(std::string_view sky, float& C, int& H) {
    const LayerCover* layer = find_layer_type(sky.substr(0, kTypeWidth));
    if (layer == nullptr || sky[kLayerStep] != ' ') return false;
    int height = 0;
    if (sky[kTypeWidth] != ' ') {
        const std::string_view digits = sky.substr(kTypeWidth, kHeightDigits);
        if (!all_digits(digits)) return false;
        height = three_digits(digits);
    }
    C = layer->layer1;
    H = height;
    return true;
}

// Every other sky: missing, VV, unknown types, damaged heights, upper layers; `C` and `H`
// are its cell's cover and height.
void decode_layers(const Observation& record, float& C, int& H, std::ostream& console) {
    const std::string_view sky(record.sky.data(), record.sky.size());
    const int iyr = record.iyr;
    const int imon = record.imon;
    const int iday = record.iday;
    const int ihr = record.ihr;

    // Missing field.
    if (sky[0] == kMissingSky[0]) {
        C = kMissingReal;
        H = kMissingInt;
        return;
    }

    // Layer 1 type; an unknown type leaves C as the cell held it.
    const bool vertical_visibility =
        sky.substr(0, kVerticalVisibility.size()) == kVerticalVisibility;
    if (vertical_visibility) {
        C = kVerticalVisibilityCover;
    } else if (const LayerCover* layer = find_layer_type(sky.substr(0, kTypeWidth))) {
        C = layer->layer1;
    } else {
        write_console_line(console, {"Unknown cloud type - layer 1 ", iyr, imon, iday, ihr,
                                     ConsoleItem::echo(sky.substr(0, kLayerWidth))});
    }

    // Layer 1 height, whatever the type: none when column 4 is blank. A vertical
    // visibility's height follows its two letters (columns 3-5).
    if (sky[kTypeWidth] == ' ') {
        H = 0;
    } else {
        const std::size_t first = vertical_visibility ? kVerticalVisibility.size() : kTypeWidth;
        H = chartonum(sky.substr(first, kHeightDigits), iyr, imon, iday, ihr, console);
    }

    // Layer 2, present when column 8 is not blank.
    if (sky[kLayerStep] == ' ') return;
    if (H == 0) write_console_line(console, {" Zero height"});
    take_upper_layer(sky.substr(kLayerStep, kLayerWidth), &LayerCover::layer2,
                     "Unknown cloud type - layer 2 ", record, C, H, console);

    // Layer 3, present when columns 15-17 are not all blank.
    if (sky.substr(2 * kLayerStep, kTypeWidth) == "   ") return;
    take_upper_layer(sky.substr(2 * kLayerStep, kLayerWidth), &LayerCover::layer3,
                     "Unknown cloud type - layer 3 ", record, C, H, console);
}

}  // namespace

void decode_sky(Grid& grid, const Observation& record, std::ostream& console) {
    // Every hourly array has the same cells: the record's place is found once.
    const std::size_t cell = HourlyReal::index(record.imon, record.iday, record.ihr);
    float& C = grid.cover.cells[cell];  // total sky cover, fraction
    int& H = grid.height.cells[cell];   // ceiling height, hundreds of feet
    if (decode_one_layer({record.sky.data(), record.sky.size()}, C, H)) return;
    decode_layers(record, C, H, console);
}

}  // namespace obs2met
