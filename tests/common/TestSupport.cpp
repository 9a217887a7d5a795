#include "common/TestSupport.h"

#include <cstring>

QByteArray Bytes(std::initializer_list<int> Values)
{
    QByteArray b;
    for (int v : Values) b.append(static_cast<char>(v));
    return b;
}

QByteArray LE32(std::int32_t V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

QByteArray LEFloat(float V)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &V, 4);
    return b;
}

std::string Hex(const QByteArray& B)
{
    return B.toHex(' ').toStdString();
}

QString TestDataPath(const QString& Name)
{
    return QStringLiteral(TM_TEST_DATA "/") + Name;
}
