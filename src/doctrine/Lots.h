#pragma once
// A lot: a point cast from the Ascendant by the distance between two others,
// with the texts that say where its formula comes from. The hermetic lots
// themselves are computed by TCMChartData::CalculateHermeticLots (Lots.cpp).
#include <array>
#include <string>
#include <string_view>

#include "doctrine/Position.h"

namespace quorvel {

// The text setters assign into the existing strings, so refilling a chart's
// 154 lots reuses their buffers instead of allocating anew.
class TLot : public TPosition {
public:
    using TPosition::TPosition;

    const std::string& Description() const { return fDescription; }
    void SetDescription(std::string_view v) { fDescription.assign(v); }
    const std::string& Formula() const { return fFormula; }  // with glyph characters
    void SetFormula(std::string_view v) { fFormula.assign(v); }
    const std::string& Author() const { return fAuthor; }
    void SetAuthor(std::string_view v) { fAuthor.assign(v); }
    const std::string& Topic() const { return fTopic; }
    void SetTopic(std::string_view v) { fTopic.assign(v); }
    const std::string& LongFormula() const { return fLongFormula; }  // in words
    void SetLongFormula(std::string_view v) { fLongFormula.assign(v); }

private:
    std::string fDescription;
    std::string fFormula;
    std::string fAuthor;
    std::string fTopic;
    std::string fLongFormula;
};

// The hermetic lots, in the order they are computed.
inline constexpr std::array<std::string_view, 9> kHermeticLotNames = {
    "Fortune", "Spirit", "Exalt", "Basis", "Necessity", "Eros", "Courage", "Victory", "Nemesis"};

}  // namespace quorvel
