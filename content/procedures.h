#pragma once

#include <span>
#include <string_view>

namespace orv::content {

// A venous puncture site of the body map; its key is also the body site where
// the result shows.
struct VenousSite {
    std::string_view key;
    bool central;  // a central venous catheter rather than a peripheral cannula
};

// An intraosseous kit: where the needle goes, how long it takes and how often
// it holds.
struct IoKit {
    std::string_view key;
    std::string_view label;
    double durSec;
    double success;  // probability
};

// What a successful central line does to the patient besides giving access.
enum class LineInjury { None, Pneumothorax, Hematoma, Arterial };

// One band of the single draw u made after every successful central line.
struct CvcComplication {
    double uBelow;  // the band holds u below this, from the previous band's bound up
    std::string_view key;
    std::string_view label;
    std::string_view echo;  // shown at the puncture site; empty for none
    std::string_view note;  // logged; empty for none
    std::string_view level;
    LineInjury effect;
};

struct UltrasoundExam {
    std::string_view key;
    std::string_view label;
};

// What the patient has that an exam can see.
enum class ScanCondition { Tamponade, Hypovolemia, HeartFailure, Infarction, TensionPneumo, Otherwise };

// A finding an exam reports when the patient has `when`; the first matching
// row of an exam wins and every exam ends with an `Otherwise` row.
struct UltrasoundFinding {
    std::string_view exam;
    ScanCondition when;
    std::string_view finding;
    std::string_view hint;
};

std::span<const VenousSite> venousSites();
const VenousSite* findVenousSite(std::string_view key);

std::span<const IoKit> ioKits();
const IoKit* findIoKit(std::string_view key);

std::span<const CvcComplication> cvcComplications();
// The band of a draw u in [0, 1).
const CvcComplication& cvcComplicationFor(double u);

std::span<const UltrasoundExam> ultrasoundExams();
// `efast` and `cardiac` are themselves; every other key is the lung exam.
const UltrasoundExam& ultrasoundExam(std::string_view key);

std::span<const UltrasoundFinding> ultrasoundFindings();

}  // namespace orv::content
