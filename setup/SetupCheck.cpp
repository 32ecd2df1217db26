/*
 * Tests the values entered in the setup dialog and collects the failures in problems_. A check
 * stops at the first rule a value breaks and passes that rule's wording to refuse(), so one check
 * adds at most one problem for a field. Parsed numbers are dropped after the test: the callers
 * learn only whether a text is usable. message() turns the collected list into one text, in the
 * order the checks were called.
 */
#include "SetupCheck.h"

#include <QStringList>

#include "DeckText.h"
#include "NumberText.h"
#include "deckrules.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kPositive = QStringLiteral("a number greater than 0");
const QString kNotNegative = QStringLiteral("a number of 0 or more");
const QString kNumber = QStringLiteral("a number");
const QString kName = QStringLiteral("a file name");

QString angleRule(double max) {
  return QStringLiteral("a number of degrees greater than 0 and less than %1").arg(max);
}

QString channelRule(int first, int last) {
  return QStringLiteral("a whole number from %1 to %2").arg(first).arg(last);
}

}  // namespace

void SetupCheck::refuse(const SetupField& f, const QString& text, const QString& allowed) {
  problems_.append({f, text, allowed});
}

void SetupCheck::positive(const SetupField& f, const QString& text) {
  double v = 0;
  // Written as !(v > 0) and not as v <= 0 so that a NaN would be refused too: both comparisons are
  // false for it.
  if (!readNumberText(text, v) || !(v > 0)) refuse(f, text, kPositive);
}

void SetupCheck::mass(const SetupField& f, const QString& text, const AtomEntry& element) {
  double v = 0;
  if (!readNumberText(text, v) || !(v > 0)) {
    refuse(f, text, kPositive);
    return;
  }
  // Comes after the test for a positive number, so that 0 or an unreadable text gets the simpler
  // wording. Both limits are themselves accepted.
  if (v < erd::kMinMass || v > erd::kMaxMass) {
    refuse(f, text, QStringLiteral("a number from %1 to %2").arg(erd::kMinMass).arg(erd::kMaxMass));
    return;
  }
  if (element.isotopes.isEmpty()) return;
  double low = element.isotopes.first(), high = low;
  // One isotope near enough accepts the mass at once, so low and high span the whole list only
  // when the loop runs to its end, which is when the refusal needs them. With isotopes 35 and 37
  // and a tolerance of 5, 42 passes (5 from 37), while 43 is refused with the range 35 to 37.
  for (double m : element.isotopes) {
    if (std::fabs(v - m) <= kMassTolerance) return;
    low = std::min(low, m);
    high = std::max(high, m);
  }
  refuse(f, text,
         QStringLiteral("a mass within %1 u of an isotope of %2 (%3 to %4 u)")
             .arg(formatG(kMassTolerance), element.symbol, formatG(low), formatG(high)));
}

namespace {

// The first rule a text breaks: none (true), or that of an angle below max
// degrees, then the smallest angle.
bool angleRules(SetupCheck& c, const SetupField& f, const QString& text, double max) {
  double v = 0;
  if (!readNumberText(text, v) || !(v > 0 && v < max)) {
    c.refuse(f, text, angleRule(max));
    return false;
  }
  // An angle above 0 but too small gets a wording that names the lower limit; the limit itself
  // passes, whereas max does not.
  if (v < erd::kMinAngle) {
    c.refuse(f, text,
             QStringLiteral("a number of degrees from %1 and less than %2")
                 .arg(erd::kMinAngle)
                 .arg(max));
    return false;
  }
  return true;
}

}  // namespace

void SetupCheck::angle(const SetupField& f, const QString& text) { angleRules(*this, f, text, 90); }

void SetupCheck::backscatterAngle(const SetupField& f, const QString& text) {
  angleRules(*this, f, text, 180);
}

// The limits are printed in fixed notation, which keeps exponents out of the message.
void SetupCheck::ratio(const SetupField& f, const QString& text) {
  double v = 0;
  if (!readNumberText(text, v) || !(v > 0))
    refuse(f, text, kPositive);
  else if (v < erd::kMinRatio || v > erd::kMaxRatio)
    refuse(
        f, text,
        QStringLiteral("a number from %1 to %2")
            .arg(QString::number(erd::kMinRatio, 'f', 6), QString::number(erd::kMaxRatio, 'f', 0)));
}

void SetupCheck::absorber(const SetupField& f, const QString& text) {
  double v = 0;
  if (!readNumberText(text, v) || v < 0)
    refuse(f, text, kNotNegative);
  else if (v > erd::kMaxAbsorber)
    refuse(f, text,
           QStringLiteral("a number from 0 to %1").arg(QString::number(erd::kMaxAbsorber, 'f', 0)));
}

void SetupCheck::zeroOffset(const SetupField& f, const QString& text,
                            const QString& beamEnergyText) {
  double v = 0, energy = 0;
  if (!readNumberText(text, v)) {
    refuse(f, text, kNumber);
    return;
  }
  // The range scales with the beam energy, so without a usable energy there is nothing to compare
  // the offset with.
  if (!readNumberText(beamEnergyText, energy) || !(energy > 0)) return;  // refused there
  // The wording below has the factor 1000 as plain text and must change together with this
  // constant. At 1000, a beam energy of 30 allows -30000 to 30000, both ends included.
  const double most = erd::kMaxZeroPerBeamEnergy * energy;
  if (v < -most || v > most)
    refuse(f, text,
           QStringLiteral("a number from %1 to %2, 1000 times the beam energy (%3)")
               .arg(-most)
               .arg(most)
               .arg(beamEnergyText.trimmed()));
}

void SetupCheck::notNegative(const SetupField& f, const QString& text) {
  double v = 0;
  if (!readNumberText(text, v) || v < 0) refuse(f, text, kNotNegative);
}

void SetupCheck::number(const SetupField& f, const QString& text) {
  double v = 0;
  if (!readNumberText(text, v)) refuse(f, text, kNumber);
}

// Blanks alone count as empty.
void SetupCheck::name(const SetupField& f, const QString& text) {
  if (text.trimmed().isEmpty()) refuse(f, text, kName);
}

void SetupCheck::channels(const SetupField& lower, const QString& lowerText,
                          const SetupField& upper, const QString& upperText) {
  const QString rule = channelRule(kFirstChannel, kLastChannel);
  int lo = 0, hi = 0;
  const bool loOk = readIntegerText(lowerText, lo) && lo >= kFirstChannel && lo <= kLastChannel;
  const bool hiOk = readIntegerText(upperText, hi) && hi >= kFirstChannel && hi <= kLastChannel;
  if (!loOk) refuse(lower, lowerText, rule);
  if (!hiOk) refuse(upper, upperText, rule);
  // The order is compared only when both ends are valid, and the problem goes to the lower field.
  // 200 and 100 give "a whole number from 1 to 1024, not above the upper channel (100)"; equal
  // channels pass.
  if (loOk && hiOk && lo > hi)
    refuse(lower, lowerText,
           rule + QStringLiteral(", not above the upper channel (%1)").arg(upperText.trimmed()));
}

void SetupCheck::iterations(const SetupField& f, int value) {
  if (value < 0 || value > kMaxIterations)
    refuse(f, QString::number(value), QStringLiteral("0 to %1").arg(kMaxIterations));
}

QString SetupCheck::message() const {
  QStringList lines;
  lines << QStringLiteral("These values cannot be used:");
  for (const SetupProblem& p : problems_) {
    // The text is quoted untrimmed, so stray blanks around a value stay visible.
    const QString shown = p.text.trimmed().isEmpty() ? QStringLiteral("\"\" (empty)")
                                                     : QLatin1Char('"') + p.text + QLatin1Char('"');
    lines << p.field.place + QStringLiteral(", ") + p.field.label + QStringLiteral(": ") + shown +
                 QStringLiteral("; allowed: ") + p.allowed;
  }
  // The empty string becomes the blank line before the closing sentence.
  lines << QString() << QStringLiteral("Nothing was saved.");
  return lines.join(QLatin1Char('\n'));
}
