/*
 * Converts an Analysis to its JSON object and back, and derives from that object both the document
 * to save and a digest of the content. Small helper functions write the parts, and a Reader takes
 * them back, keeping the first error with its place in the document. Reading fills a local
 * Analysis and hands it out at the end when no error was met. The key names are shared by the
 * writer, the Reader's calls and the digest's list of keys to drop, so a renamed key has to change
 * in each of them.
 */
#include "AnalysisModel.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <sstream>

#include "AnalysisFormat.h"
#include "uncertaintybudget.h"

// Gives the first entry of that name, or null. The pointer leads into the list and is good only
// until the list changes.
const AnalysisText* Analysis::experimentFile(const QString& name) const {
  for (const AnalysisText& t : experiment)
    if (t.name == name) return &t;
  return nullptr;
}

// The pointer leads into plots, so the plot can be changed in place; adding or removing plots may
// leave it dangling.
AnalysisPlot* Analysis::plot(const QString& id) {
  for (AnalysisPlot& p : plots)
    if (p.id == id) return &p;
  return nullptr;
}

namespace {

// These words are the file's values for "depth-unit". analysisFromJson compares against this same
// function, so writing and reading use one spelling.
const char* unitWord(DepthUnit u) {
  switch (u) {
    case DepthUnit::E15AtCm2:
      return "1e15";
    case DepthUnit::UgCm2:
      return "ug";
    case DepthUnit::Nm:
      return "nm";
    case DepthUnit::Deck:
      // Deck leaves the switch for the return below, which also ends the function for a value
      // outside the enum.
      break;
  }
  return "deck";
}

// JSON has no infinities or NaN: those points are written as null.
QJsonArray numbers(const std::vector<double>& v) {
  QJsonArray a;
  // A point is never left out, so x, y and sigma stay paired by index. Reader::numbers turns the
  // null into NaN, which means an infinity comes back as NaN.
  for (double d : v) a.append(std::isfinite(d) ? QJsonValue(d) : QJsonValue());
  return a;
}

QJsonArray texts(const QList<AnalysisText>& list) {
  QJsonArray a;
  for (const AnalysisText& t : list)
    a.append(QJsonObject{{QStringLiteral("name"), t.name}, {QStringLiteral("text"), t.text}});
  return a;
}

QJsonObject rect(const QRect& r) {
  return {{QStringLiteral("x"), r.x()},
          {QStringLiteral("y"), r.y()},
          {QStringLiteral("width"), r.width()},
          {QStringLiteral("height"), r.height()}};
}

QJsonObject axis(const AnalysisAxis& a) {
  return {{QStringLiteral("title"), a.title},
          {QStringLiteral("logarithmic"), a.logarithmic},
          {QStringLiteral("min"), a.min},
          {QStringLiteral("max"), a.max}};
}

QJsonObject curve(const AnalysisCurve& c) {
  QJsonObject o{{QStringLiteral("name"), c.name},
                {QStringLiteral("origin"), c.origin},
                {QStringLiteral("source"), c.source},
                {QStringLiteral("x"), numbers(c.x)},
                {QStringLiteral("y"), numbers(c.y)},
                {QStringLiteral("colour"), c.colour},
                {QStringLiteral("line-width"), c.lineWidth},
                {QStringLiteral("line-style"), c.lineStyle},
                {QStringLiteral("symbol"), c.symbol},
                {QStringLiteral("symbol-size"), c.symbolSize},
                {QStringLiteral("symbol-colour"), c.symbolColour},
                {QStringLiteral("scales-axes"), c.scalesAxes},
                {QStringLiteral("legend-shared-with"), c.legendSharedWith},
                {QStringLiteral("modified"), c.modified},
                {QStringLiteral("stale"), c.stale}};
  // The key is left out when there are no sigmas, and the reader looks for it before reading.
  if (!c.sigma.empty()) o[QStringLiteral("sigma")] = numbers(c.sigma);
  return o;
}

// A key of the budget's settings ("stopping-percent", "zero-kev.OX"): one
// the settings' own reader takes.
bool isBudgetKey(const QString& key) {
  // Tries the key with the value 0 on a scratch settings object. A '=' or a newline in the key
  // would change what the trial line says, so such keys are turned away before the parser sees
  // them.
  erd::layers::BudgetSettings s;
  std::string error;
  return !key.contains(QLatin1Char('=')) && !key.contains(QLatin1Char('\n')) &&
         erd::layers::parseBudgetSettings(key.toStdString() + "=0", "key", s, error);
}

// The settings' key=value lines as numbers by key.
QJsonObject budgetJson(const std::string& settings) {
  QJsonObject o;
  std::istringstream lines(settings);
  for (std::string l; std::getline(lines, l);) {
    // For "stopping-percent=5" eq is 16, and the number is read from position 17. A line without
    // '=' is skipped, and a key given twice keeps its last value.
    const std::size_t eq = l.find('=');
    if (eq == std::string::npos) continue;
    o[QString::fromStdString(l.substr(0, eq))] = std::strtod(l.c_str() + eq + 1, nullptr);
  }
  return o;
}

QJsonObject layersJson(const Analysis& a) {
  // The empty object is what the reader takes as no layers, since it looks for "boundaries". The
  // budget's settings are written under "uncertainty" and not here.
  if (!a.hasLayers) return {};
  return {{QStringLiteral("boundaries"), numbers(a.layers.boundaries)},
          {QStringLiteral("densities"), numbers(a.layers.densities)},
          {QStringLiteral("proposed"), a.layers.proposed},
          {QStringLiteral("sample-file"), QString::fromStdString(a.layers.sampleFile)},
          {QStringLiteral("monitor-fraction"), a.layers.monitorFraction}};
}

// Reads values by key, remembering the first thing that is missing or of
// the wrong kind, named by its place in the document.
class Reader {
 public:
  // Empty as long as all reads went well. A failed read returns an empty or zero value, so a
  // caller can read many keys in a row and look here afterwards.
  QString error;

  // A null in the file counts as present: it passes here and is refused by the check of its kind.
  QJsonValue at(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) fail(where, key, "is missing");
    return v;
  }
  QString text(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonValue v = at(o, where, key);
    if (!v.isUndefined() && !v.isString()) fail(where, key, "is not a text");
    return v.toString();
  }
  double number(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonValue v = at(o, where, key);
    if (!v.isUndefined() && !v.isDouble()) fail(where, key, "is not a number");
    return v.toDouble();
  }
  int whole(const QJsonObject& o, const QString& where, const char* key) {
    const double d = number(o, where, key);
    // The bound of 1e9 keeps the value within an int before the cast. 3.5 is refused because its
    // floor is 3.
    if (error.isEmpty() && (d != std::floor(d) || std::fabs(d) > 1e9))
      fail(where, key, "is not a whole number");
    // Gives 0 after an earlier failure as well, so an unchecked number is never cast.
    return error.isEmpty() ? int(d) : 0;
  }
  bool flag(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonValue v = at(o, where, key);
    if (!v.isUndefined() && !v.isBool()) fail(where, key, "is not true or false");
    return v.toBool();
  }
  QJsonObject object(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonValue v = at(o, where, key);
    if (!v.isUndefined() && !v.isObject()) fail(where, key, "is not an object");
    return v.toObject();
  }
  QJsonArray array(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonValue v = at(o, where, key);
    if (!v.isUndefined() && !v.isArray()) fail(where, key, "is not a list");
    return v.toArray();
  }
  // The counterpart of numbers() above: null becomes NaN and keeps its position. One element of
  // another kind refuses the whole list.
  std::vector<double> numbers(const QJsonObject& o, const QString& where, const char* key) {
    std::vector<double> out;
    for (const QJsonValue& v : array(o, where, key)) {
      if (v.isNull()) {
        out.push_back(std::nan(""));
      } else if (!v.isDouble()) {
        fail(where, key, "is not a list of numbers");
        return {};
      } else {
        out.push_back(v.toDouble());
      }
    }
    return out;
  }
  QList<AnalysisText> texts(const QJsonObject& o, const QString& where, const char* key) {
    QList<AnalysisText> out;
    const QJsonArray a = array(o, where, key);
    // Stops at the first bad entry. What was gathered until then is still returned, and the caller
    // has to look at error before using it.
    for (int i = 0; i < a.size() && error.isEmpty(); ++i) {
      const QString w = item(where, key, i);
      if (!a[i].isObject()) {
        fail(where, key, "is not a list of files");
        break;
      }
      out.append({text(a[i].toObject(), w, "name"), text(a[i].toObject(), w, "text")});
    }
    return out;
  }
  QRect rect(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonObject r = object(o, where, key);
    // The joined place makes a bad width of the window read "view.window.width" in the error.
    const QString w = join(where, key);
    const int x = whole(r, w, "x"), y = whole(r, w, "y");
    return QRect(x, y, whole(r, w, "width"), whole(r, w, "height"));
  }
  AnalysisAxis axis(const QJsonObject& o, const QString& where, const char* key) {
    const QJsonObject a = object(o, where, key);
    const QString w = join(where, key);
    AnalysisAxis out;
    out.title = text(a, w, "title");
    out.logarithmic = flag(a, w, "logarithmic");
    out.min = number(a, w, "min");
    out.max = number(a, w, "max");
    return out;
  }

  // A top-level key has an empty where and stands alone, without a leading dot.
  static QString join(const QString& where, const char* key) {
    return where.isEmpty() ? QLatin1String(key) : where + QLatin1Char('.') + QLatin1String(key);
  }
  // Places nest: item("plots[1]", "curves", 3) gives "plots[1].curves[3]".
  static QString item(const QString& where, const char* key, int i) {
    return join(where, key) + QStringLiteral("[%1]").arg(i);
  }
  // Only the first failure is kept, because later ones often follow from it. When "view" is
  // missing, its empty object lacks "depth-unit" too, but the error still names "view".
  void fail(const QString& where, const char* key, const char* why) {
    if (error.isEmpty())
      error = QStringLiteral("\"%1\" %2").arg(join(where, key), QLatin1String(why));
  }
};

}  // namespace

// The counterpart of analysisFromJson: a key added here needs its read there. Apart from "sigma",
// the layers and the budget's settings, the keys written here are required on reading.
QJsonObject analysisToJson(const Analysis& a) {
  QJsonArray spectra;
  // The size goes out as a double, which is exact up to 2^53 bytes. The ISO form holds whole
  // seconds, so fractions of a second are lost in the time of change.
  for (const SpectrumStamp& s : a.spectra)
    spectra.append(QJsonObject{{QStringLiteral("path"), s.path},
                               {QStringLiteral("size"), double(s.size)},
                               {QStringLiteral("modified"), s.modified.toString(Qt::ISODate)},
                               {QStringLiteral("sha256"), s.sha256}});
  QJsonArray plots;
  for (const AnalysisPlot& p : a.plots) {
    QJsonArray curves;
    for (const AnalysisCurve& c : p.curves) curves.append(curve(c));
    plots.append(QJsonObject{
        {QStringLiteral("id"), p.id},
        {QStringLiteral("title"), p.title},
        {QStringLiteral("x-axis"), axis(p.x)},
        {QStringLiteral("y-axis"), axis(p.y)},
        {QStringLiteral("zoomed"), p.zoomed},
        {QStringLiteral("legend-position"), p.legendPosition},
        {QStringLiteral("legend-shift"), QJsonArray{p.legendShift.x(), p.legendShift.y()}},
        {QStringLiteral("geometry"), rect(p.geometry)},
        {QStringLiteral("curves"), curves}});
  }
  const QJsonObject view{{QStringLiteral("depth-unit"), QLatin1String(unitWord(a.view.unit))},
                         {QStringLiteral("atomic-percent"), a.view.atomicPercent},
                         {QStringLiteral("uncertainty-band"), a.view.uncertainty},
                         {QStringLiteral("density"), a.view.density},
                         {QStringLiteral("spectra-in-energy"), a.view.spectraInEnergy},
                         {QStringLiteral("window"), rect(a.window)}};
  return {{QStringLiteral("program"), a.program},
          {QStringLiteral("saved"), a.saved},
          {QStringLiteral("experiment"), texts(a.experiment)},
          {QStringLiteral("spectra"), spectra},
          {QStringLiteral("outputs"),
           QJsonObject{{QStringLiteral("profiles"), texts(a.profiles)},
                       {QStringLiteral("results-tables"), texts(a.tables)},
                       {QStringLiteral("check"), texts(a.check)},
                       {QStringLiteral("log"), QJsonObject{{QStringLiteral("name"), a.logName},
                                                           {QStringLiteral("text"), a.logText}}}}},
          {QStringLiteral("view"), view},
          {QStringLiteral("plots"), plots},
          {QStringLiteral("layers"), layersJson(a)},
          {QStringLiteral("uncertainty"),
           a.hasLayers ? budgetJson(a.layers.budgetSettings) : QJsonObject()}};
}

// All parts are read through one Reader into a local Analysis. After the first failure the single
// reads go on with empty values, the loops stop, and the end returns false.
bool analysisFromJson(const QJsonObject& root, Analysis& out, QString* error) {
  Reader r;
  Analysis a;
  const QString top;
  a.program = r.text(root, top, "program");
  a.saved = r.text(root, top, "saved");
  a.experiment = r.texts(root, top, "experiment");
  const QJsonArray spectra = r.array(root, top, "spectra");
  for (int i = 0; i < spectra.size() && r.error.isEmpty(); ++i) {
    const QString w = Reader::item(top, "spectra", i);
    // An element that is no object turns into an empty one, so the error then says that
    // "spectra[0].path" is missing.
    const QJsonObject o = spectra[i].toObject();
    SpectrumStamp s;
    s.path = r.text(o, w, "path");
    s.size = qint64(r.number(o, w, "size"));
    // A text that is no ISO date gives an invalid QDateTime and does not refuse the document.
    s.modified = QDateTime::fromString(r.text(o, w, "modified"), Qt::ISODate);
    s.sha256 = r.text(o, w, "sha256");
    a.spectra.append(s);
  }
  const QJsonObject outputs = r.object(root, top, "outputs");
  a.profiles = r.texts(outputs, QStringLiteral("outputs"), "profiles");
  a.tables = r.texts(outputs, QStringLiteral("outputs"), "results-tables");
  a.check = r.texts(outputs, QStringLiteral("outputs"), "check");
  const QJsonObject log = r.object(outputs, QStringLiteral("outputs"), "log");
  a.logName = r.text(log, QStringLiteral("outputs.log"), "name");
  a.logText = r.text(log, QStringLiteral("outputs.log"), "text");

  const QJsonObject view = r.object(root, top, "view");
  const QString v = QStringLiteral("view");
  const QString unit = r.text(view, v, "depth-unit");
  bool unitKnown = false;
  // A new DepthUnit has to be added to this list as well as to unitWord, or files written with it
  // are refused.
  for (DepthUnit u : {DepthUnit::Deck, DepthUnit::E15AtCm2, DepthUnit::UgCm2, DepthUnit::Nm})
    if (unit == QLatin1String(unitWord(u))) {
      a.view.unit = u;
      unitKnown = true;
    }
  if (r.error.isEmpty() && !unitKnown) r.fail(v, "depth-unit", "is not deck, 1e15, ug or nm");
  a.view.atomicPercent = r.flag(view, v, "atomic-percent");
  a.view.uncertainty = r.flag(view, v, "uncertainty-band");
  a.view.density = r.number(view, v, "density");
  a.view.spectraInEnergy = r.flag(view, v, "spectra-in-energy");
  a.window = r.rect(view, v, "window");

  const QJsonArray plots = r.array(root, top, "plots");
  for (int i = 0; i < plots.size() && r.error.isEmpty(); ++i) {
    const QString w = Reader::item(top, "plots", i);
    const QJsonObject o = plots[i].toObject();
    AnalysisPlot p;
    p.id = r.text(o, w, "id");
    p.title = r.text(o, w, "title");
    p.x = r.axis(o, w, "x-axis");
    p.y = r.axis(o, w, "y-axis");
    p.zoomed = r.flag(o, w, "zoomed");
    p.legendPosition = r.whole(o, w, "legend-position");
    const QJsonArray shift = r.array(o, w, "legend-shift");
    p.legendShift = QPointF(shift.at(0).toDouble(), shift.at(1).toDouble());
    p.geometry = r.rect(o, w, "geometry");
    const QJsonArray curves = r.array(o, w, "curves");
    for (int k = 0; k < curves.size() && r.error.isEmpty(); ++k) {
      const QString cw = Reader::item(w, "curves", k);
      const QJsonObject co = curves[k].toObject();
      AnalysisCurve c;
      c.name = r.text(co, cw, "name");
      c.origin = r.text(co, cw, "origin");
      c.source = r.text(co, cw, "source");
      c.x = r.numbers(co, cw, "x");
      c.y = r.numbers(co, cw, "y");
      if (co.contains(QStringLiteral("sigma"))) c.sigma = r.numbers(co, cw, "sigma");
      // Three x values with two y values are refused here, so code that walks x and y by one index
      // can rely on equal lengths.
      if (r.error.isEmpty() && c.x.size() != c.y.size())
        r.fail(cw, "y", "does not hold as many points as x");
      if (r.error.isEmpty() && !c.sigma.empty() && c.sigma.size() != c.y.size())
        r.fail(cw, "sigma", "does not hold as many points as y");
      c.colour = r.text(co, cw, "colour");
      c.lineWidth = r.number(co, cw, "line-width");
      c.lineStyle = r.whole(co, cw, "line-style");
      c.symbol = r.whole(co, cw, "symbol");
      c.symbolSize = r.number(co, cw, "symbol-size");
      c.symbolColour = r.text(co, cw, "symbol-colour");
      c.scalesAxes = r.flag(co, cw, "scales-axes");
      c.legendSharedWith = r.whole(co, cw, "legend-shared-with");
      // -1 stands for no sharing. With 3 curves -1 to 2 are taken; the bound is the length of the
      // list in the file, so a curve may name one that comes after it.
      if (r.error.isEmpty() && (c.legendSharedWith < -1 || c.legendSharedWith >= curves.size()))
        r.fail(cw, "legend-shared-with", "names no curve of the plot");
      c.modified = r.flag(co, cw, "modified");
      c.stale = r.flag(co, cw, "stale");
      p.curves.append(c);
    }
    a.plots.append(p);
  }
  // Layers without boundaries are none (an older file's empty object).
  const QJsonObject layers = r.object(root, top, "layers");
  const QString lw = QStringLiteral("layers");
  if (r.error.isEmpty() && layers.contains(QStringLiteral("boundaries"))) {
    LayerState& l = a.layers;
    l.boundaries = r.numbers(layers, lw, "boundaries");
    l.densities = r.numbers(layers, lw, "densities");
    l.proposed = r.flag(layers, lw, "proposed");
    l.sampleFile = r.text(layers, lw, "sample-file").toStdString();
    l.monitorFraction = r.number(layers, lw, "monitor-fraction");
    // The depths 0, 100, 250 pass, while 0, 100, 100 fail because each must lie above the one
    // before. A null in the list was read as NaN and fails the finite check.
    bool increasing = l.boundaries.size() >= 2;
    for (std::size_t k = 0; k < l.boundaries.size(); ++k)
      increasing = increasing && std::isfinite(l.boundaries[k]) &&
                   (k == 0 || l.boundaries[k] > l.boundaries[k - 1]);
    if (r.error.isEmpty() && !increasing)
      r.fail(lw, "boundaries", "is not a list of at least two increasing depths");
    // Boundaries enclose the layers, so 3 of them need 2 densities. Adding 1 on the densities'
    // side avoids an unsigned wrap when there are no boundaries.
    bool densities = l.densities.size() + 1 == l.boundaries.size();
    for (double d : l.densities) densities = densities && std::isfinite(d) && d >= 0;
    if (r.error.isEmpty() && !densities)
      r.fail(lw, "densities", "does not hold one density of at least 0 per layer");
    // 1 is allowed and 0 is not.
    if (r.error.isEmpty() && !(l.monitorFraction > 0 && l.monitorFraction <= 1))
      r.fail(lw, "monitor-fraction", "is not a fraction above 0 and up to 1");
    a.hasLayers = r.error.isEmpty();
  }
  // The budget's settings by their keys; keys it does not know are kept.
  const QJsonObject budget = r.object(root, top, "uncertainty");
  const QString uw = QStringLiteral("uncertainty");
  // Collects the settings as key=value lines, the form that parseBudgetSettings reads and
  // budgetJson takes apart again on saving.
  std::string lines;
  for (auto it = budget.begin(); it != budget.end() && r.error.isEmpty(); ++it) {
    // A key the settings do not know is no error here; analysisDocumentFor carries it into the
    // next save from the document that was read.
    if (!isBudgetKey(it.key())) continue;
    // Held in a variable because fail takes a pointer to the characters, which must live through
    // the call.
    const QByteArray key = it.key().toUtf8();
    if (!it.value().isDouble() || !(it.value().toDouble() >= 0))
      r.fail(uw, key.constData(), "is not a number of at least 0");
    std::ostringstream line;
    // 17 significant digits bring a double back unchanged. The stream's default of 6 would turn
    // 0.1234567 into 0.123457.
    line.precision(17);
    line << it.key().toStdString() << '=' << it.value().toDouble() << '\n';
    lines += line.str();
  }
  // Without layers the values are still checked above but not stored, which matches analysisToJson
  // writing an empty "uncertainty" then.
  if (r.error.isEmpty() && a.hasLayers && !lines.empty()) {
    erd::layers::BudgetSettings settings;
    std::string why;
    // Parsing the lines together and formatting the result stores the settings in the formatter's
    // own form, whatever the order of keys in the file.
    if (erd::layers::parseBudgetSettings(lines, "uncertainty", settings, why))
      a.layers.budgetSettings = erd::layers::formatBudgetSettings(settings);
    else
      r.fail(top, "uncertainty", "does not hold the budget's settings");
  }
  if (!r.error.isEmpty()) {
    if (error) *error = r.error;
    return false;
  }
  // The only place that writes out, reached when no read has failed.
  out = a;
  return true;
}

// Removes the known budget keys from kept before merging, since the merge restores whatever the
// fresh document lacks. If kept has "stopping-percent" and "note" and a has no stopping line, only
// "note" comes back.
QJsonObject analysisDocumentFor(const Analysis& a, const QJsonObject& kept) {
  QJsonObject unknown = kept;
  QJsonObject budget = kept.value(QStringLiteral("uncertainty")).toObject();
  for (const QString& k : budget.keys())
    if (isBudgetKey(k)) budget.remove(k);
  unknown[QStringLiteral("uncertainty")] = budget;
  return mergeKeepingUnknown(unknown, analysisToJson(a));
}

QByteArray analysisContentDigest(const Analysis& a) {
  QJsonObject o = analysisToJson(a);
  // The time of saving would otherwise make the digest differ after a save that changed nothing
  // else.
  o.remove(QStringLiteral("saved"));
  QJsonObject view = o.value(QStringLiteral("view")).toObject();
  view.remove(QStringLiteral("window"));
  // toObject() gave a copy, so the shortened view has to be put back; the plots and axes below are
  // handled the same way.
  o[QStringLiteral("view")] = view;
  QJsonArray plots;
  for (const QJsonValue& p : o.value(QStringLiteral("plots")).toArray()) {
    QJsonObject po = p.toObject();
    for (const char* k : {"zoomed", "legend-position", "legend-shift", "geometry"})
      po.remove(QLatin1String(k));
    // Zooming moves the limits, so min and max go, while the title and the logarithmic setting
    // stay and count as content.
    for (const char* k : {"x-axis", "y-axis"}) {
      QJsonObject ax = po.value(QLatin1String(k)).toObject();
      ax.remove(QStringLiteral("min"));
      ax.remove(QStringLiteral("max"));
      po[QLatin1String(k)] = ax;
    }
    plots.append(po);
  }
  o[QStringLiteral("plots")] = plots;
  // QJsonObject keeps its keys sorted, so equal content gives equal compact text and thus an equal
  // digest. The order of plots and curves does count.
  return QCryptographicHash::hash(QJsonDocument(o).toJson(QJsonDocument::Compact),
                                  QCryptographicHash::Sha256);
}
