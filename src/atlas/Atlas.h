#pragma once
// Places for chart entry: a name, its region and country, coordinates, the
// IANA zone and the population. Two sources answer the same search: the atlas
// a user imported from a GeoNames dump (when it exists, asked first) and the
// embedded one that comes with the system (libgeonames, about 24 000 places).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct AtlasPlace {
    std::string Name;         // as the place writes itself: "Zürich", "São Paulo"
    std::string Region;       // first-level division: "Texas", "Île-de-France Region"
    std::string Country;      // "France"; may be empty in an imported atlas
    std::string CountryCode;  // ISO 3166 alpha-2: "FR"
    double Latitude = 0;      // degrees, north positive
    double Longitude = 0;     // degrees, east positive
    std::string Zone;         // IANA zone: "Europe/Paris"
    long long Population = 0;

    // "Paris, Île-de-France Region, France": what a list or a message shows.
    std::string Label() const;
    // The program's coordinate texts, to the nearest second: "48N51 12", "2E20 56".
    std::string LatitudeText() const;
    std::string LongitudeText() const;
};

// A place found by one of its other names ("Wien" for Vienna).
struct AlternateMatch {
    AtlasPlace Place;
    bool Exact = false;  // the other name is the text sought, not only its start
};

// One source of places. Searches answer at most `limit` places, most
// populous first.
class AtlasSource {
public:
    virtual ~AtlasSource() = default;
    // Places whose folded name starts with the folded prefix.
    virtual std::vector<AtlasPlace> ByPrefix(std::string_view foldedPrefix, size_t limit) const = 0;
    // Places whose folded name starts with `first` and has a length within
    // `spread` of `length`: the pool that near spellings are chosen from.
    virtual std::vector<AtlasPlace> Spellings(std::string_view first, size_t length, size_t spread) const = 0;
    // Places with another name (in the place's own language, an older name,
    // an exonym) whose folded form starts with the folded prefix: exact
    // matches first, then by population; each place once.
    virtual std::vector<AlternateMatch> ByAlternateName(std::string_view foldedPrefix, size_t limit) const {
        (void)foldedPrefix;
        (void)limit;
        return {};
    }
    // The place closest to the coordinates, if the source has any.
    virtual std::optional<AtlasPlace> Nearest(double latitude, double longitude) const = 0;
    virtual size_t Count() const = 0;
    virtual std::string Description() const = 0;
    // Why the source's answers cannot be trusted (a damaged file met by a
    // search); empty while it answers soundly.
    virtual std::string Fault() const { return {}; }
};

// A query split into the name and what follows its first comma: "Paris,
// Texas" is the name "paris" qualified by "texas" (a region, a country, or a
// country code); both folded.
struct AtlasQuery {
    std::string Name;
    std::string Qualifier;
};
AtlasQuery ParseAtlasQuery(std::string_view text);
// Whether a place answers the qualifier: its region or country starts with
// it, or it is the country code.
bool MatchesQualifier(const AtlasPlace& place, std::string_view foldedQualifier);

enum class AtlasLookupStatus { Found, Ambiguous, Unknown };

struct AtlasLookup {
    AtlasLookupStatus Status = AtlasLookupStatus::Unknown;
    AtlasPlace Place;                   // Found
    std::vector<AtlasPlace> Candidates; // Ambiguous: the places named so; Unknown: near spellings
    std::string Message;                // Ambiguous or Unknown: what to tell the user
};

class TAtlas {
public:
    TAtlas() = default;
    // The imported atlas first, then the embedded one; either may be null.
    TAtlas(std::unique_ptr<AtlasSource> imported, std::unique_ptr<AtlasSource> embedded);
    ~TAtlas();
    TAtlas(TAtlas&&) noexcept;
    TAtlas& operator=(TAtlas&&) noexcept;

    // Completion: places whose name starts with the query's name and that
    // answer its qualifier, most populous first (an exact name is not
    // preferred to a longer one: users expect the large city first). A place
    // whose other name is the query joins them by population, but never
    // before a place that bears the query as its own name; places whose other
    // names only start with the query come last.
    std::vector<AtlasPlace> Search(std::string_view text, size_t limit = 10) const;
    // The one place a text names, for the command line and the entry form:
    // Found when exactly one place bears the name (after the qualifier), or
    // when the most populous of them outweighs the next tenfold; otherwise
    // Ambiguous with the candidates, or Unknown with the nearest spellings.
    // Places that bear the name as another name come after those whose own
    // name it is, unless they outweigh them tenfold ("Bombay" is Mumbai).
    AtlasLookup Resolve(std::string_view text) const;
    std::optional<AtlasPlace> Nearest(double latitude, double longitude) const;

    bool Empty() const;
    // Problems met while opening the sources or, for a damaged imported
    // atlas, by a search (which then answered from the built-in atlas).
    const std::vector<std::string>& Notes() const { return fNotes; }
    void AddNote(std::string note) { fNotes.push_back(std::move(note)); }
    const AtlasSource* Imported() const { return fImported.get(); }
    const AtlasSource* Embedded() const { return fEmbedded.get(); }

private:
    // The sources to ask: the imported atlas drops out for good, with a note,
    // once it has shown a fault.
    std::vector<const AtlasSource*> Sources() const;
    bool Trusted(const AtlasSource* source) const;

    std::unique_ptr<AtlasSource> fImported;
    std::unique_ptr<AtlasSource> fEmbedded;
    mutable std::vector<std::string> fNotes;
    mutable bool fImportedFailed = false;
};

// Where the imported atlas lives: "quorvel/atlas.sqlite" in the user's data
// folder (~/.local/share, or $XDG_DATA_HOME).
std::string UserAtlasPath();
// The atlas a program opens: the imported one at importedPath when it exists
// and reads (a corrupt file is noted, not fatal), and the embedded one.
TAtlas OpenAtlas(const std::string& importedPath);

// The place nearest to the principal city that tzdata's zone table names for
// a zone ("Europe/Paris" -> Paris): a first guess at where the user lives.
std::optional<AtlasPlace> PrincipalPlaceOfZone(const TAtlas& atlas, std::string_view ianaZone);

// Edit distance of two folded names, giving up (answering limit + 1) once it
// passes limit.
size_t BoundedEditDistance(std::string_view a, std::string_view b, size_t limit);

}  // namespace quorvel
