#ifndef LVCOLORBAR_H
#define LVCOLORBAR_H

#include <QWidget>

#include "LvColorScale.h"

// The key to an image's colours, shown beside its graph: the scale from
// bottom to top with its decades labelled and a title ("Counts").
class LvColorBar : public QWidget {
  Q_OBJECT
 public:
  explicit LvColorBar(QWidget* parent = nullptr);
  void setScale(const LvColorScale& scale);
  const LvColorScale& scale() const { return m_scale; }
  void setTitle(const QString& title);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LvColorScale m_scale;
  QString m_title = QStringLiteral("Counts");
};

#endif
