#pragma once
// What the browser tests do with a page as a user and a reader would: run a script and read its
// answer, click an element with the real mouse events the engine takes as the user's.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace pxr9::browser::testing {

inline constexpr int kPageWaitMs = 20000;

// The script's answer as text (empty when the script gave nothing).
inline QString RunScript(QWebEngineView& view, const QString& script)
{
    QVariant answer;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant& value) {
        answer = value;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, kPageWaitMs));
    return answer.toString();
}

// A real click of the mouse on the centre of the element, delivered where the engine takes input.
inline void ClickElement(QWebEngineView& view, const QString& id, Qt::MouseButton button = Qt::LeftButton)
{
    const QString centre = RunScript(view, QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                          ".getBoundingClientRect();return Math.round(r.left+r.width/2)"
                                                          "+','+Math.round(r.top+r.height/2);})()")
                                               .arg(id));
    const QStringList parts = centre.split(QLatin1Char(','));
    ASSERT_EQ(parts.size(), 2) << centre.toStdString();
    QWidget* input = view.focusProxy();
    ASSERT_NE(input, nullptr);
    const QPoint point(parts[0].toInt(), parts[1].toInt());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(point), QPointF(input->mapToGlobal(point)), button,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(input, &event);
    }
}

} // namespace pxr9::browser::testing
