// The hint texts of a cast chart's points: position, essential dignities,
// condition and degree qualities, one line each, separated by a carriage
// return. Also Mercury's sect and the hermetic lots, which the texts show.
#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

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

// Layout P: the seven planets (the sect as the chart's rule decided it).
std::string PlanetHint(std::string_view name, const TPlanet& p, bool retrograde, std::string_view sect) {
    HintText h;
    h.Head(name, ": ", p, retrograde);
    Dignities(h, p);
    h.Rule()
        .Labelled("Sect: ", sect)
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

// A point's hint, made when first read from what the cast left: the point's
// longitude (for the moving bodies also name, speed and sect) and a copy of
// the chart's settings taken at the cast, so later changes to the chart (the
// next cast into the same slot) cannot reach a hint already given.
enum class Layout { Angle, Planet, Outer, Node, Minor };

class PointHintMaker final : public THintMaker {
public:
    void Set(Layout layout, std::string_view label, const TPosition& p, bool retrograde, double speed,
             std::string_view sect, const ChartContextPtr* settings) {
        fLayout = layout;
        fLabel = label;
        fLongitude = p.EcLongitude();
        fSpeed = speed;
        fRetrograde = retrograde;
        fSect = sect;
        fSettings = settings;
    }

protected:
    std::string Make() const override {
        switch (fLayout) {
        case Layout::Angle: return AngleHint(fLabel, Point<TPosition>());
        case Layout::Node: return NodeHint(fLabel, Point<TPosition>(), fRetrograde);
        case Layout::Planet: return PlanetHint(fLabel, Point<TPlanet>(), fRetrograde, fSect);
        case Layout::Outer: return OuterHint(fLabel, Point<TOuterPlanet>());
        case Layout::Minor: return MinorHint(fLabel, Point<TOuterPlanet>());
        }
        return std::string();
    }

private:
    // The point again, reading the copied settings. The longitude is set
    // before the name, so the copy is only read, never written.
    template <class P>
    P Point() const {
        P p(*fSettings);
        p.SetEcLongitude(fLongitude);
        if constexpr (!std::is_same_v<P, TPosition>) {
            p.SetName(fLabel);
            p.SetSpeed(fSpeed);
        }
        return p;
    }

    Layout fLayout = Layout::Angle;
    std::string fLabel;  // the first line's label, or the body's name
    double fLongitude = 0, fSpeed = 0;
    bool fRetrograde = false;
    std::string fSect;
    const ChartContextPtr* fSettings = nullptr;  // the cast's copy, in the same CastHints
};

// The hints of one cast in one allocation: every point holds its own maker
// through a pointer that shares the whole.
struct CastHints {
    static constexpr std::size_t kPoints = 42;
    ChartContextPtr settings;
    std::array<PointHintMaker, kPoints> makers;
    std::size_t used = 0;
};

const char* const kSignNames[] = {"Aries", "Taurus", "Gemini",      "Cancer",    "Leo",      "Virgo",
                                  "Libra", "Scorpio", "Sagittarius", "Capricorn", "Aquarius", "Pisces"};

}  // namespace

void TFormSwissEph::BuildPointHints(TCMChartData& BC, int Wheel, bool recomputeLots) {
    BC.SetHiAccuracy(true);
    BC.SetUseGlyph(fOptions.UseGlyph);
    // The settings every hint of this cast reads (none of those below changes them).
    const auto hints = std::make_shared<CastHints>();
    hints->settings = std::make_shared<ChartContext>(BC.Context());

    // Each point's texts follow the settings now, as the hint's first line does.
    auto hint = [&hints](TPosition& p, Layout layout, std::string_view label, bool retrograde = false,
                         double speed = 0.0, std::string_view sect = {}) {
        p.FollowTextSettings();
        if (hints->used == CastHints::kPoints) throw std::logic_error("More hinted points than a cast has");
        PointHintMaker& maker = hints->makers[hints->used++];
        maker.Set(layout, label, p, retrograde, speed, sect, &hints->settings);
        p.SetHintMaker(std::shared_ptr<const THintMaker>(hints, &maker));
    };

    hint(BC.Ascendant(), Layout::Angle, "Ascendant: ");
    hint(BC.Descendant(), Layout::Angle, "Descendant: ");
    hint(BC.Peak(), Layout::Angle, "Place At Peak: ");
    hint(BC.Valley(), Layout::Angle, "Place In Valley: ");
    hint(BC.Midheaven(), Layout::Angle, "Midheaven: ");
    hint(BC.ImumCoeli(), Layout::Angle, "Imum Coeli: ");

    // The lights are never marked retrograde. Asking for the sect also
    // settles each planet's medieval sect, as the chart's readers expect.
    auto planet = [&hint](TPlanet& p, bool retrograde) {
        hint(p, Layout::Planet, p.Name(), retrograde, p.Speed(), p.SectStatus());
    };
    planet(BC.Sun(), false);
    planet(BC.Moon(), false);
    BC.FindMercurySectStatus();
    for (int i = 2; i < 7; ++i) planet(BC.Planet(i), BC.Planet(i).Retrograde());
    for (TOuterPlanet* p : {&BC.Uranus(), &BC.Neptune(), &BC.Pluto()})
        hint(*p, Layout::Outer, p->Name(), false, p->Speed());

    const bool nodeRetro = BC.NorthNode().Retrograde();
    hint(BC.NorthNode(), Layout::Node, "North Node: ", nodeRetro);
    hint(BC.SouthNode(), Layout::Node, "South Node: ", nodeRetro);
    hint(BC.PrenatalLunation(), Layout::Angle, "Prenatal Lunation: ");

    if (recomputeLots) BC.CalculateHermeticLots();
    struct LotLabel {
        TLot& (TCMChartData::*lot)();
        const char* label;
    };
    const LotLabel lots[] = {{&TCMChartData::Fortune, "Fortune: "},     {&TCMChartData::Spirit, "Spirit: "},
                             {&TCMChartData::Necessity, "Necessity: "}, {&TCMChartData::Eros, "Eros: "},
                             {&TCMChartData::Courage, "Courage: "},     {&TCMChartData::Victory, "Victory: "},
                             {&TCMChartData::Nemesis, "Nemesis: "},     {&TCMChartData::Exalt, "Exaltation: "},
                             {&TCMChartData::Basis, "Basis: "}};
    for (const auto& l : lots) hint((BC.*l.lot)(), Layout::Angle, l.label);

    struct Minor {
        TOuterPlanet& (TCMChartData::*body)();
        const char* name;
    };
    const Minor minors[] = {
        {&TCMChartData::Chiron, "Chiron"},     {&TCMChartData::Ceres, "Ceres"},       {&TCMChartData::Pallas, "Pallas"},
        {&TCMChartData::Juno, "Juno"},         {&TCMChartData::Vesta, "Vesta"},       {&TCMChartData::Cupido, "Cupido"},
        {&TCMChartData::Hades, "Hades"},       {&TCMChartData::Zeus, "Zeus"},         {&TCMChartData::Kronos, "Kronos"},
        {&TCMChartData::Apollon, "Apollon"},   {&TCMChartData::Admetos, "Admetos"},   {&TCMChartData::Vulcanus, "Vulcanus"},
        {&TCMChartData::Poseidon, "Poseidon"}, {&TCMChartData::Transpluto, "Transpluto"}};
    for (const Minor& m : minors) {
        TOuterPlanet& p = (BC.*m.body)();
        hint(p, Layout::Minor, m.name, false, p.Speed());
    }

    if (Wheel == 1) {
        for (int s = 1; s <= 12; ++s) {
            TPosition& middle = BC.SignMiddle(s);
            std::string& t = fSignHouses.Topic[static_cast<std::size_t>(s - 1)];
            std::string& f = fSignHouses.Fortune[static_cast<std::size_t>(s - 1)];
            t = std::to_string(middle.TopicalHouse());
            f = std::to_string(middle.FortuneHouse());
            std::string hint;
            hint.reserve(96);
            hint += kSignNames[s - 1];
            hint += kSep;
            hint += "Ascension: ";
            hint += BC.SignAsc(s);
            hint += " yrs";
            hint += kSep;
            hint += "Topical House: ";
            hint += t;
            hint += kSep;
            hint += "Fortune House: ";
            hint += f;
            middle.SetHint(std::move(hint));
        }
    }
    // The lots have moved: every point's side of the horizon again.
    BC.SetAboveHorizonFromAscendant();
}

}  // namespace quorvel
