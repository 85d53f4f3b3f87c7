#pragma once
// The astrological exchange format (AAF), the plain text many chart programs
// read and write. A chart is two lines:
//
//   #A93:name,first name,sex,day.month.year,hh:mm[:ss],place,country
//   #B93:Julian day (UT),latitude,longitude,zone,daylight saving
//
// for example "#A93:Lovelace,Ada,*,10.12.1815,13:00,London,England" and
// "#B93:2384316.041667,51n30,0w07:39,0hE00,0". Latitude "51n30[:ss]",
// longitude "0w07[:ss]" (degrees, n/s or e/w, minutes, seconds after ':'),
// zone "1hE00" or "5hW30[:ss]" (hours, h, E east or W west of Greenwich,
// minutes); "*" stands for an unknown value. Lines that are neither (the
// "#:" comments, other record kinds) are passed over.
//
// Read: the local date (its year astronomical, "g" or "j" after it names the
// Gregorian or Julian calendar, else the program's), the clock time and the
// zone make the moment; a Julian day in #B93 must agree with them within a
// minute, either with the zone as written or with the daylight-saving hours
// taken off it, and decides which. "Surname" and "first name" become
// "Surname, First name"; place and country "place, country".
//
// Written: every field the format holds; what it cannot hold (chart type,
// source, notes, zone text) is left out. A name "Surname, First name" is
// split at its first comma; other commas in a field are written as ";".
#include <string>
#include <string_view>
#include <vector>

#include "chartfiles/ChartExchange.h"

namespace quorvel {

// Every record that reads whole, and every one that does not by its line.
ExchangeImport ParseAafText(std::string_view bytes, int dateOrder);

// The AAF text of the charts; a chart that cannot be taken apart (its date
// does not read, ...) is left out and listed in notWritten.
std::string FormatAafText(const TBirthChartCollection& charts, int dateOrder, std::vector<ExchangeSkip>& notWritten);

}  // namespace quorvel
