#include "platform/browser/GlobalShareContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <memory>

QT_BEGIN_NAMESPACE
// Exported by Qt GUI (declared in its private headers): sets the context that
// QOpenGLContext::globalShareContext() answers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace pxr9::browser::detail {
namespace {

std::unique_ptr<QOpenGLContext>& MadeContext()
{
    static std::unique_ptr<QOpenGLContext> context;
    return context;
}

// Runs as the application ends, before Qt's platform integration goes.
void ForgetMadeContext()
{
    qt_gl_set_global_share_context(nullptr);
    MadeContext().reset();
}

} // namespace

void EnsureGlobalShareContext()
{
    if (QCoreApplication::instance() == nullptr || QOpenGLContext::globalShareContext() != nullptr)
        return;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context.get());
    MadeContext() = std::move(context);
    qAddPostRoutine(&ForgetMadeContext);
}

} // namespace pxr9::browser::detail
