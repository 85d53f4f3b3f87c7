// The hint texts of a cast chart's points: position, essential dignities,
// condition and degree qualities, one line each, separated by a carriage
// return. Also Mercury's sect and the hermetic lots, which the texts show.
#include <string>
#include <string_view>

#include "calculation/SwEphF.h"

namespace quorvel {

namespace {

constexpr char kSep = '\r';
constexpr std::string_view kRule = "-------";

// Room for the longest layout, so a hint is written without growing.
constexpr std::size_t kHintCapacity = 320;

// Lines appended straight into the hint, without a string per line.
class HintText {
public:
    HintText() { fText.reserve(kHintCapacity); }
    HintText& Line(std::string_view text) {
        Start();
        fText.append(text);
        return *this;
    }
    HintText& Labelled(std::string_view label, std::string_view value) {
        Start();
        fText.append(label);
        fText.append(value);
        return *this;
    }
    HintText& Rule() { return Line(kRule); }
    // The first line: the point's name, its position and the retrograde mark.
    HintText& Head(std::string_view name, std::string_view suffix, const TPosition& p, bool retrograde) {
        Start();
        fText.append(name);
        fText.append(suffix);
        fText.append(p.ZodiacPosition());
        if (retrograde) fText.append(" R");
        return *this;
    }
    std::string Take() { return std::move(fText); }

private:
    void Start() {
        if (fStarted) fText += kSep;
        fStarted = true;
    }
    std::string fText;
    bool fStarted = false;
};

void Dignities(HintText& h, const TPosition& p) {
    h.Rule()
        .Labelled("Domicile: ", p.Domicile())
        .Labelled("Exaltation: ", p.Exaltation())
        .Labelled("Confine: ", p.Confine())
        .Labelled("Trigon: ", p.Trigon());
}

void Qualities(HintText& h, const TPosition& p) {
    h.Rule()
        .Labelled("Decan: ", p.Decan())
        .Labelled("Moira: ", p.Moira())
        .Labelled("Dwadasamsa: ", p.Dwadasamsa())
        .Labelled("Dodecatamoiria: ", p.Dodekatamoirion());
}

// Layout A: angles, lots, prenatal lunation.
std::string AngleHint(std::string_view name, const TPosition& p) {
    HintText h;
    h.Head(name, {}, p, false);
    Dignities(h, p);
    Qualities(h, p);
    return h.Take();
}

// Layout P: the seven planets.
std::string PlanetHint(std::string_view name, const TPlanet& p, bool retrograde) {
    HintText h;
    h.Head(name, ": ", p, retrograde);
    Dignities(h, p);
    h.Rule()
        .Labelled("Sect: ", p.SectStatus())
        .Labelled("Wind: ", p.WindPrimary())
        .Labelled("In Chariot: ", p.ChariotStatus())
        .Labelled("Speed: ", p.Fast());
    Qualities(h, p);
    return h.Take();
}

// Layout O: Uranus, Neptune, Pluto.
std::string OuterHint(std::string_view name, const TOuterPlanet& p) {
    HintText h;
    h.Head(name, ": ", p, p.Retrograde());
    Dignities(h, p);
    h.Rule().Labelled("Speed: ", p.Fast());
    return h.Take();
}

// Layout N: the nodes, both with the North Node's marker.
std::string NodeHint(std::string_view name, const TPosition& p, bool retrograde) {
    HintText h;
    h.Head(name, {}, p, retrograde);
    Dignities(h, p);
    Qualities(h, p);
    return h.Take();
}

// Layout M: minor and hypothetical bodies.
std::string MinorHint(std::string_view name, const TOuterPlanet& p) {
    HintText h;
    h.Head(name, ": ", p, p.Retrograde());
    Dignities(h, p);
    return h.Take();
}

const char* const kSignNames[] = {"Aries", "Taurus", "Gemini",      "Cancer",    "Leo",      "Virgo",
                                  "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

}  // namespace

void TFormSwissEph::BuildPointHints(TCMChartData& BC, int Wheel, bool recomputeLots) {
    BC.SetHiAccuracy(true);
    BC.SetUseGlyph(fOptions.UseGlyph);

    BC.Ascendant().SetHint(AngleHint("Ascendant: ", BC.Ascendant()));
    BC.Descendant().SetHint(AngleHint("Descendant: ", BC.Descendant()));
    BC.Peak().SetHint(AngleHint("Place At Peak: ", BC.Peak()));
    BC.Valley().SetHint(AngleHint("Place In Valley: ", BC.Valley()));
    BC.Midheaven().SetHint(AngleHint("Midheaven: ", BC.Midheaven()));
    BC.ImumCoeli().SetHint(AngleHint("Imum Coeli: ", BC.ImumCoeli()));

    // The lights are never marked retrograde.
    BC.Sun().SetHint(PlanetHint("Sun", BC.Sun(), false));
    BC.Moon().SetHint(PlanetHint("Moon", BC.Moon(), false));
    BC.FindMercurySectStatus();
    for (int i = 2; i < 7; ++i) {
        TPlanet& p = BC.Planet(i);
        p.SetHint(PlanetHint(p.Name(), p, p.Retrograde()));
    }
    for (TOuterPlanet* p : {&BC.Uranus(), &BC.Neptune(), &BC.Pluto()}) p->SetHint(OuterHint(p->Name(), *p));

    const bool nodeRetro = BC.NorthNode().Retrograde();
    BC.NorthNode().SetHint(NodeHint("North Node: ", BC.NorthNode(), nodeRetro));
    BC.SouthNode().SetHint(NodeHint("South Node: ", BC.SouthNode(), nodeRetro));
    BC.PrenatalLunation().SetHint(AngleHint("Prenatal Lunation: ", BC.PrenatalLunation()));

    if (recomputeLots) BC.CalculateHermeticLots();
    struct LotLabel {
        const char* lot;
        const char* label;
    };
    const LotLabel lots[] = {{"Fortune", "Fortune: "},   {"Spirit", "Spirit: "},   {"Necessity", "Necessity: "},
                             {"Eros", "Eros: "},         {"Courage", "Courage: "}, {"Victory", "Victory: "},
                             {"Nemesis", "Nemesis: "},   {"Exalt", "Exaltation: "}, {"Basis", "Basis: "}};
    for (const auto& l : lots) {
        TLot* lot = BC.Lot(l.lot);
        if (lot) lot->SetHint(AngleHint(l.label, *lot));
    }

    for (const char* name : {"Chiron", "Ceres", "Pallas", "Juno", "Vesta", "Cupido", "Hades", "Zeus", "Kronos",
                             "Apollon", "Admetos", "Vulcanus", "Poseidon", "Transpluto"}) {
        TOuterPlanet* p = BC.OuterPlanet(name);
        if (p) p->SetHint(MinorHint(name, *p));
    }

    if (Wheel == 1) {
        for (int s = 1; s <= 12; ++s) {
            TPosition& middle = BC.SignMiddle(s);
            const std::string t = std::to_string(middle.TopicalHouse());
            const std::string f = std::to_string(middle.FortuneHouse());
            std::string hint = kSignNames[s - 1];
            hint += kSep;
            hint += "Ascension: " + BC.SignAsc(s) + " yrs";
            hint += kSep;
            hint += "Topical House: " + t;
            hint += kSep;
            hint += "Fortune House: " + f;
            middle.SetHint(hint);
            fSignHouses.Topic[static_cast<std::size_t>(s - 1)] = t;
            fSignHouses.Fortune[static_cast<std::size_t>(s - 1)] = f;
        }
    }
    // The lots have moved: every point's side of the horizon again.
    BC.SetAboveHorizonFromAscendant();
}

}  // namespace quorvel
