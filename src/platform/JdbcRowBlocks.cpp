#include "platform/JdbcRowBlocks.h"

#include "platform/AppFolders.h"
#include "platform/JavaJars.h"

#include <QFileInfo>

#include <mutex>

namespace platform {
namespace {

std::mutex gMutex;

// Never destroyed: letting go of the helper's class reaches the Java VM, which work left behind may
// still use while the program ends.
std::shared_ptr<const JdbcRowBlocks>& currentHelper() {
    static auto* current = new std::shared_ptr<const JdbcRowBlocks>;
    return *current;
}

void setCurrent(std::shared_ptr<const JdbcRowBlocks> helper) {
    std::lock_guard lock(gMutex);
    currentHelper() = std::move(helper);
}

} // namespace

const QString JdbcRowBlocks::kJarName = QStringLiteral("Vemo_RowBlocks.jar");
const QString JdbcRowBlocks::kClassName = QStringLiteral("vemo.jdbc.RowBlocks");

std::shared_ptr<const JdbcRowBlocks> JdbcRowBlocks::current() {
    std::lock_guard lock(gMutex);
    return currentHelper();
}

void JdbcRowBlocks::load(JNIEnv* env) {
    const QString jar = programFile(kJarName);
    if (!QFileInfo(jar).isFile()) {
        setCurrent(nullptr);
        return;
    }
    JniLocalFrame frame(env);
    auto helper = std::make_shared<JdbcRowBlocks>();
    jclass cls = javajars::loadClass(env, jar, kClassName);
    if (cls) {
        helper->mClass = JniGlobalRef(env, cls);
        helper->construct = env->GetMethodID(cls, "<init>", "(Ljava/sql/ResultSet;[II)V");
        helper->fill = helper->construct ? env->GetMethodID(cls, "fill", "(I)I") : nullptr;
        helper->rethrow = helper->fill ? env->GetMethodID(cls, "rethrow", "()V") : nullptr;
        helper->text = helper->rethrow ? env->GetFieldID(cls, "text", "[C") : nullptr;
        helper->lengths = helper->text ? env->GetFieldID(cls, "lengths", "[I") : nullptr;
        helper->more = helper->lengths ? env->GetFieldID(cls, "more", "Z") : nullptr;
    }
    // A jar that is damaged, or of another version, leaves the rows to the cell-by-cell reading.
    const bool complete = helper->more && !env->ExceptionCheck();
    env->ExceptionClear();
    setCurrent(complete ? std::move(helper) : nullptr);
}

} // namespace platform
