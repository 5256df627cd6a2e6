/*
 * Turns an hour's flow vector and speed into a wind class and counts such classes in a rose.
 * wind_of settles the kind first and works out a sector just for an hour that is drawn, by way of
 * direction_from and sector_of. Rose::add then puts the hour in one place, so total stays equal to
 * drawn() + calms() + missing.
 */
#include "report/wind.hpp"

#include "report/number_text.hpp"

namespace obs2met::report {

namespace {

constexpr long long kFullCircle = 360 * kVectorScale;
constexpr long long kHalfCircle = 180 * kVectorScale;
constexpr long long kHalfSector = 112500;   // 11.25 degrees
constexpr long long kSectorWidth = 225000;  // 22.5 degrees

}  // namespace

std::string speed_edge_text(int speed_class) {
    const long long edge = kSpeedClassLowerEdge[static_cast<std::size_t>(speed_class)];
    // An edge of 21000 divided by 1000 is 21 tenths, written as 2.1.
    return tenths_text(edge / (kSpeedScale / 10));
}

std::string speed_class_text(int speed_class, std::string_view between,
                             std::string_view last_before, std::string_view last_after) {
    std::string text;
    // The last class has to leave here, as speed_class + 1 would index past the edges.
    if (speed_class + 1 == kSpeedClasses) {
        text.append(last_before);
        text += speed_edge_text(speed_class);
        text.append(last_after);
        return text;
    }
    text = speed_edge_text(speed_class);
    text.append(between);
    text += speed_edge_text(speed_class + 1);
    return text;
}

long long direction_from(long long vector) {
    // % keeps the sign of a negative sum: a vector of -200 degrees gives -20, which the next line
    // lifts to 340.
    const long long turned = (vector + kHalfCircle) % kFullCircle;
    return turned < 0 ? turned + kFullCircle : turned;
}

int sector_of(long long direction) {
    // The half sector moves the borders to whole multiples of the width: 350 degrees gives 3612500
    // / 225000 = 16, and the last % turns 16 into 0, north.
    return static_cast<int>(((direction + kHalfSector) / kSectorWidth) % kSectors);
}

int speed_class_of(long long speed) {
    int speed_class = -1;
    for (int i = 0; i < kSpeedClasses; ++i) {
        // The edges rise, so the last one reached wins.
        if (speed >= kSpeedClassLowerEdge[static_cast<std::size_t>(i)]) speed_class = i;
    }
    return speed_class;
}

Wind wind_of(long long vector, long long speed) {
    if (speed == 0) return {WindKind::calm};
    const int speed_class = speed_class_of(speed);
    // Tested before the missing codes, so a light wind with a missing vector still counts as
    // light.
    if (speed_class < 0) return {WindKind::light};
    if (speed > kMissingAboveSpeed || vector > kMissingAboveVector) return {WindKind::missing};
    return {WindKind::drawn, static_cast<std::uint8_t>(sector_of(direction_from(vector))),
            static_cast<std::uint8_t>(speed_class)};
}

void Rose::add(const Rose& other) {
    for (std::size_t s = 0; s < hours.size(); ++s) {
        for (std::size_t c = 0; c < hours[s].size(); ++c) hours[s][c] += other.hours[s][c];
    }
    calm += other.calm;
    light += other.light;
    missing += other.missing;
    total += other.total;
}

void Rose::add(const Wind& wind) {
    ++total;
    switch (wind.kind) {
        case WindKind::drawn:
            ++hours[static_cast<std::size_t>(wind.sector)]
                   [static_cast<std::size_t>(wind.speed_class)];
            break;
        case WindKind::calm:
            ++calm;
            break;
        case WindKind::light:
            ++light;
            break;
        case WindKind::missing:
            ++missing;
            break;
    }
}

int Rose::sector_total(int sector) const {
    int sum = 0;
    for (const int count : hours[static_cast<std::size_t>(sector)]) sum += count;
    return sum;
}

int Rose::speed_class_total(int speed_class) const {
    int sum = 0;
    for (const auto& sector : hours) sum += sector[static_cast<std::size_t>(speed_class)];
    return sum;
}

int Rose::drawn() const {
    int sum = 0;
    for (int sector = 0; sector < kSectors; ++sector) sum += sector_total(sector);
    return sum;
}

}  // namespace obs2met::report
