#include "TimeServers.h"

namespace kelvane {

// Servers whose operators publish them for anyone's use; pool names are left out, since the
// pool asks vendors not to build them into programs.
const std::vector<std::string>& timeServerEntries() {
    static const std::vector<std::string> entries = {
        "",
        "a.st1.ntp.br",                   // NIC.br, Brazil
        "bevtime1.metrologie.at",         // BEV (metrology office), Austria
        "hora.roa.es",                    // Real Instituto y Observatorio de la Armada, Spain
        "ntp.jst.mfeed.ad.jp",            // Internet Multifeed, Japan
        "ntp.nic.cz",                     // CZ.NIC, Czech Republic
        "ntp.nict.jp",                    // NICT, Japan
        "ntp.se",                         // Netnod, Sweden
        "ntp.time.nl",                    // SIDN Labs TimeNL, Netherlands
        "ntp0.fau.de",                    // Friedrich-Alexander-Universitaet, Germany
        "ntp1.inrim.it",                  // INRIM, Italy
        "ntp1.npl.co.uk",                 // National Physical Laboratory, United Kingdom
        "ptbtime1.ptb.de",                // PTB, Germany
        "rustime01.rus.uni-stuttgart.de", // Universitaet Stuttgart, Germany
        "stdtime.gov.hk",                 // Hong Kong Observatory
        "tempus1.gum.gov.pl",             // Central Office of Measures (GUM), Poland
        "tick.cerias.purdue.edu",         // Purdue University, USA
        "time.aws.com",                   // Amazon, USA
        "time.cloudflare.com",            // Cloudflare, USA
        "time.facebook.com",              // Meta, USA
        "time.google.com",                // Google, USA
        "time.kriss.re.kr",               // KRISS, Korea
        "time.nist.gov",                  // NIST, USA
        "time.nrc.ca",                    // National Research Council, Canada
        "ts1.univie.ac.at",               // Universitaet Wien, Austria
    };
    return entries;
}

const std::vector<std::string>& intervalEntries() {
    static const std::vector<std::string> entries = {"30", "60", "300", "3600", "30000"};
    return entries;
}

int intervalSeconds(int index) {
    const auto& entries = intervalEntries();
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
        return 30;
    return std::stoi(entries[static_cast<std::size_t>(index)]);
}

} // namespace kelvane
