// SPDX-FileCopyrightText: The vantix authors
// SPDX-License-Identifier: MIT

#include "data/datasource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_DataSource : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAddresses_data();
    void readsAddresses();
    void writesAddresses_data();
    void writesAddresses();
    void refusesPasswords_data();
    void refusesPasswords();
    void readsConnectionStrings_data();
    void readsConnectionStrings();
    void recognisesFiles_data();
    void recognisesFiles();
    void leavesOtherTextsAlone();
};

void tst_DataSource::readsAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::newRow("all") << "postgresql://me@there:5433/db?table=s.trades&channel=c&key=a,b"
                         << "there" << 5433 << "me"
                         << "db"
                         << "s.trades";
    QTest::newRow("short") << "postgres:///db"
                           << "" << 0 << ""
                           << "db"
                           << "";
    QTest::newRow("socket") << "postgresql:///db?host=/run/pg&port=5555"
                            << "/run/pg" << 5555 << ""
                            << "db"
                            << "";
    QTest::newRow("strange names") << "postgresql://a%40b@h/d%2Fb?table=A%20%26%20B"
                                   << "h" << 0 << "a@b"
                                   << "d/b"
                                   << "A & B";
}

void tst_DataSource::readsAddresses()
{
    QFETCH(QString, text);
    QString problem;
    const auto source = DataSource::fromText(text, &problem);
    QVERIFY(source);
    QCOMPARE(problem, QString());
    QCOMPARE(source->engine, DataEngine::PostgreSql);
    QTEST(source->host, "host");
    QTEST(source->port, "port");
    QTEST(source->user, "user");
    QTEST(source->database, "database");
    QTEST(source->table, "table");
    if (text.contains("channel")) {
        QCOMPARE(source->channel, QString("c"));
        QCOMPARE(source->key, QStringList({"a", "b"}));
    }
}

void tst_DataSource::writesAddresses_data()
{
    QTest::addColumn<QString>("text");
    for (const char *text : {"postgresql://me@there:5433/db", "postgresql://there/db",
                             "postgresql:///db?host=/run/pg&port=5555", "postgresql:///db",
                             "postgresql://there/db?channel=c", "odbc:DSN=prices",
                             "odbc:Driver={A b};Database=file:/x?mode=ro?"})
        QTest::newRow(text) << QString(text);
}

void tst_DataSource::writesAddresses()
{
    QFETCH(QString, text);
    auto source = DataSource::fromText(text);
    QVERIFY(source);
    source->password = "secret";
    QVERIFY(!source->text().contains("secret"));
    auto again = DataSource::fromText(source->text());
    QVERIFY(again);
    again->password = "secret";
    QVERIFY2(*again == *source, qPrintable(source->text()));
}

void tst_DataSource::refusesPasswords_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("of the user") << "postgresql://me:secret@there/db";
    QTest::newRow("parameter") << "postgresql://me@there/db?password=secret";
    QTest::newRow("keyword") << "odbc:DSN=prices;UID=me;PWD=secret?table=t";
    QTest::newRow("keyword in other letters") << "odbc:Driver={A};Password = {secret}";
}

void tst_DataSource::refusesPasswords()
{
    QFETCH(QString, text);
    QString problem;
    const auto source = DataSource::fromText(text, &problem);
    QVERIFY(source);
    QVERIFY(!problem.isEmpty());
    QVERIFY(!problem.contains("secret"));
    QVERIFY(source->password.isEmpty());
}

void tst_DataSource::readsConnectionStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("name");
    QTest::newRow("source") << "odbc:DSN=prices?table=trades"
                            << "DSN=prices"
                            << "trades"
                            << "prices";
    QTest::newRow("file") << "odbc:Driver=SQLite3;Database=/a b/x.sqlite"
                          << "Driver=SQLite3;Database=/a b/x.sqlite"
                          << ""
                          << "x.sqlite";
    QTest::newRow("server") << "odbc:Driver={A; b};Server=there;Database=db?table=a%26b"
                            << "Driver={A; b};Server=there;Database=db"
                            << "a&b"
                            << "db@there";
    QTest::newRow("question mark") << "odbc:Driver=A;Database=file:x?mode=ro?table=t"
                                   << "Driver=A;Database=file:x?mode=ro"
                                   << "t"
                                   << "file:x?mode=ro";
}

void tst_DataSource::readsConnectionStrings()
{
    QFETCH(QString, text);
    QString problem;
    const auto source = DataSource::fromText(text, &problem);
    QVERIFY(source);
    QCOMPARE(problem, QString());
    QCOMPARE(source->engine, DataEngine::Odbc);
    QTEST(source->database, "database");
    QTEST(source->table, "table");
    QTEST(source->name(), "name");
    const auto asked = DataSource::fromText("odbc:DSN=x?sql=SELECT%201%20%2B%201&key=a,b");
    QCOMPARE(asked->sql, QString("SELECT 1 + 1"));
    QCOMPARE(asked->key, QStringList({"a", "b"}));
    QVERIFY(DataSource::fromText("odbc:prices", &problem));
    QVERIFY(!problem.isEmpty());
}

void tst_DataSource::recognisesFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("isSqlite");
    QTest::newRow("database") << QByteArray("SQLite format 3\0and more", 24) << true;
    QTest::newRow("about one") << QByteArray("SQLite format 3 is a format") << false;
    QTest::newRow("short") << QByteArray("SQLite") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_DataSource::recognisesFiles()
{
    QFETCH(QByteArray, bytes);
    const QTemporaryDir folder;
    const QString path = folder.filePath("a.db");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QTEST(isSqliteFile(path), "isSqlite");
    QCOMPARE(DataSource::fromText(path).has_value(), isSqliteFile(path));
}

void tst_DataSource::leavesOtherTextsAlone()
{
    QVERIFY(!DataSource::fromText("/nowhere/at/all.sqlite"));
    QVERIFY(!DataSource::fromText("-"));
    QVERIFY(!DataSource::fromText("http://there/db"));
    QVERIFY(!isSqliteFile("/"));
}

QTEST_GUILESS_MAIN(tst_DataSource)
#include "tst_datasource.moc"
