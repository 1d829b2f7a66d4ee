/*
 * Runs a table of SQL texts through the parameter parser and compares the rewritten text and the
 * list of parameter names with the expected ones. Named markers become question marks, while
 * quoted text, comments and procedural bodies must come back unchanged.
 */
#include "fb/ParameterParser.h"

#include <gtest/gtest.h>

using namespace fb;

TEST(ParameterParser, FindsMarkersOnlyOutsideLiteralsAndComments)
{
    struct Case {
        const char *sql;
        const char *text;
        // One entry for each marker, in order of appearance; a plain question mark has an empty
        // name.
        QStringList names;
    };
    // A repeated name keeps a position for each use: ":x, ?, :x" gives "?, ?, ?" with the names x,
    // empty, x. In the execute block only the question mark in the header counts, and :x in the
    // body stays as written.
    const Case cases[] = {
        {"select * from t where a = ? and b = ?", "select * from t where a = ? and b = ?", {"", ""}},
        {"update t set a = :valor where id = :id", "update t set a = ? where id = ?", {"valor", "id"}},
        {"insert into t values (:x, ?, :x)", "insert into t values (?, ?, ?)", {"x", "", "x"}},
        {"select ':nao', '?' from t where a = :sim", "select ':nao', '?' from t where a = ?", {"sim"}},
        {"select 'it''s :nao' from t", "select 'it''s :nao' from t", {}},
        {"select \"col:x?\" from t", "select \"col:x?\" from t", {}},
        {"select a -- comentário :nao ?\n from t where b = :b", "select a -- comentário :nao ?\n from t where b = ?", {"b"}},
        {"select /* :nao ? */ a from t", "select /* :nao ? */ a from t", {}},
        {"update fotos set imagem_mini = :imagem,  datahora_mini = current_timestamp",
         "update fotos set imagem_mini = ?,  datahora_mini = current_timestamp", {"imagem"}},
        {"select a from t where x = 'Olá!' and y = :y_1$", "select a from t where x = 'Olá!' and y = ?", {"y_1$"}},
        // Procedure bodies use :name for their own variables.
        {"create procedure p (a integer) returns (b integer) as begin b = :a; suspend; end",
         "create procedure p (a integer) returns (b integer) as begin b = :a; suspend; end", {}},
        {"execute block (x integer = ?) as declare y integer; begin y = :x; end",
         "execute block (x integer = ?) as declare y integer; begin y = :x; end", {""}},
    };
    for (const Case &c : cases) {
        const ParsedStatement parsed = parseParameters(QString::fromUtf8(c.sql));
        EXPECT_EQ(parsed.text, QString::fromUtf8(c.text)) << c.sql;
        EXPECT_EQ(parsed.positions, c.names) << c.sql;
    }
}
