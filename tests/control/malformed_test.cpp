// Requests that are wrong in any way: an error reply naming what was wrong, nothing on the port, and the
// connection still usable.
#include "replies.h"
#include "serverfixture.h"
#include "tests/support/casenames.h"

#include "control/linereader.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table. The line is sent as it stands, with the newline added by TestClient::send,
// and code has to equal the reply's error field exactly.
struct MalformedCase {
    const char* name;
    QByteArray line;
    const char* code;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MalformedCase. Without it a failed case would be printed as the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* out)
{
    *out << c.name;
}

class Malformed : public ::testing::TestWithParam<MalformedCase> {};

// A fresh fixture serves each row, so the port's trace starts empty and one row cannot spoil the
// next.
TEST_P(Malformed, ErrorReplyNothingOnThePortConnectionStays)
{
    ServerFixture s;
    auto client = s.connect();
    const QJsonObject reply = s.ask(*client, GetParam().line);
    // value() gives Undefined for a missing key, and Undefined is not equal to false, so the empty
    // object that ask returns after a closed connection or a timeout fails here too.
    EXPECT_EQ(reply.value(QStringLiteral("ok")), false) << text(reply);
    EXPECT_EQ(reply.value(QStringLiteral("error")).toString().toStdString(), GetParam().code) << text(reply);
    EXPECT_FALSE(reply.value(QStringLiteral("message")).toString().isEmpty());
    EXPECT_TRUE(s.port.trace.empty());
    // The id ties this answer to the hello. Had the bad line drawn a second error reply, ask would
    // return that one and the fields would not match.
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"hello","id":2})"), json(R"({"ok":true,"id":2})")));
}

// The array row parses as JSON but is no object, and it gets the same bad_json as text that does
// not parse. The value 256 is the first that does not fit a byte. The last row is well-formed
// JSON, so its code has to come from its length: the 70000 filler bytes alone pass 64 KiB, which
// is 65536.
INSTANTIATE_TEST_SUITE_P(
    Control, Malformed,
    ::testing::Values(
        MalformedCase{"not_json", "set_data 5", "bad_json"},
        MalformedCase{"cut_off_object", R"({"cmd":"set_data","value":)", "bad_json"},
        MalformedCase{"array", "[1,2]", "bad_json"},
        MalformedCase{"bare_number", "42", "bad_json"},
        MalformedCase{"no_cmd", R"({"value":1})", "bad_value"},
        MalformedCase{"cmd_not_text", R"({"cmd":5})", "bad_value"},
        MalformedCase{"unknown_cmd", R"({"cmd":"launch"})", "unknown_cmd"},
        MalformedCase{"cmd_letter_case", R"({"cmd":"SET_DATA","value":1})", "unknown_cmd"},
        MalformedCase{"value_missing", R"({"cmd":"set_data"})", "bad_value"},
        MalformedCase{"value_text", R"({"cmd":"set_data","value":"5"})", "bad_value"},
        MalformedCase{"value_bool", R"({"cmd":"set_data","value":true})", "bad_value"},
        MalformedCase{"value_null", R"({"cmd":"set_data","value":null})", "bad_value"},
        MalformedCase{"value_fraction", R"({"cmd":"set_data","value":1.5})", "bad_value"},
        MalformedCase{"value_negative", R"({"cmd":"set_data","value":-1})", "bad_value"},
        MalformedCase{"value_over_a_byte", R"({"cmd":"send_data","value":256})", "bad_value"},
        MalformedCase{"value_huge", R"({"cmd":"set_data","value":1e300})", "bad_value"},
        MalformedCase{"control_direction_bit", R"({"cmd":"set_control","value":32})", "bad_value"},
        MalformedCase{"pulse_no_ms", R"({"cmd":"pulse","value":1})", "bad_value"},
        MalformedCase{"pulse_zero_ms", R"({"cmd":"pulse","value":1,"ms":0})", "bad_value"},
        MalformedCase{"pulse_too_long", R"({"cmd":"pulse","value":1,"ms":60001})", "bad_value"},
        MalformedCase{"pulse_status_register", R"({"cmd":"pulse","register":"status","value":1,"ms":5})", "bad_value"},
        MalformedCase{"pulse_then_over", R"({"cmd":"pulse","value":1,"ms":5,"then":300})", "bad_value"},
        MalformedCase{"pulse_control_over", R"({"cmd":"pulse","register":"control","value":16,"ms":5})", "bad_value"},
        MalformedCase{"wait_mask_over", R"({"cmd":"wait_status","mask":32,"value":0,"timeout_ms":5})", "bad_value"},
        MalformedCase{"wait_no_timeout", R"({"cmd":"wait_status","mask":1,"value":0})", "bad_value"},
        MalformedCase{"generator_no_action", R"({"cmd":"generator"})", "bad_value"},
        MalformedCase{"generator_wrong_action", R"({"cmd":"generator","action":"go"})", "bad_value"},
        MalformedCase{"generator_negative_phase", R"({"cmd":"generator","action":"start","high_ms":-5})", "bad_value"},
        MalformedCase{"monitor_zero_period", R"({"cmd":"monitor","action":"start","mask":1,"period_ms":0})", "bad_value"},
        MalformedCase{"run_file_number", R"({"cmd":"run","file":5})", "bad_value"},
        MalformedCase{"run_file_empty", R"({"cmd":"run","file":""})", "bad_value"},
        MalformedCase{"subscribe_unknown_line", R"({"cmd":"subscribe","lines":["D8"]})", "bad_value"},
        MalformedCase{"subscribe_lines_text", R"({"cmd":"subscribe","lines":"BUSY"})", "bad_value"},
        MalformedCase{"subscribe_no_lines", R"({"cmd":"subscribe","lines":[]})", "bad_value"},
        MalformedCase{"line_over_64_KiB", QByteArray(R"({"cmd":"set_data","value":1,"pad":")") +
                                               QByteArray(70000, 'x') + R"("})",
                      "too_long"}),
    PrintedName());

// The id is an array of a number and a text, and hasFields compares it whole, so the structure has
// to come back unchanged, not turned into a string.
TEST(Malformed, TheIdOfAFailedRequestIsRepeated)
{
    ServerFixture s;
    auto client = s.connect();
    EXPECT_TRUE(hasFields(s.ask(*client, R"({"cmd":"launch","id":[1,"x"]})"),
                          json(R"({"ok":false,"error":"unknown_cmd","id":[1,"x"]})")));
}

TEST(LineReader, ALongLineIsReportedOnceAndTheNextLineReadsWhateverTheChunks)
{
    // The limit is 8 bytes, so two short chunks are enough to cross it.
    control::LineReader reader(8);
    reader.append("0123456");
    EXPECT_FALSE(reader.next());
    reader.append("89abc");
    // 7 and 5 bytes make 12 with no newline yet: the line is reported as soon as it is past the
    // limit, without waiting for its end.
    const auto tooLong = reader.next();
    ASSERT_TRUE(tooLong);
    EXPECT_TRUE(tooLong->tooLong);
    // The def is the tail of the long line and is dropped without a second report, the bare
    // newline is a blank line and yields nothing, and {} comes out without its carriage return.
    reader.append("def\r\n\n{}\r\n");
    const auto line = reader.next();
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->tooLong);
    EXPECT_EQ(line->text, "{}");
    EXPECT_FALSE(reader.next());
}

} // namespace
