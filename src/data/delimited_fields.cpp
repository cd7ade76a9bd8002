// SPDX-License-Identifier: MIT
// The fields of a delimited lab file, split one byte at a time.
#include "data/delimited_fields.h"

namespace curvfit {
namespace {

using stage = field_splitter::stage;

// Cuts a stream of bytes into fields and hands them to a sink, each field as it ends and then the
// end of its line. A caller runs start_fields, then feed_field_byte for each byte, then
// finish_fields; all state lives in the field_splitter. With a delimiter given, bytes go straight
// to feed_split, which moves between the stages. With detection, the first line with data is held
// in first_line until it ends or reaches DETECTION_BYTES; settle_delimiter then chooses the
// delimiter and replays the held bytes through feed_split, where later bytes go directly.
constexpr char LINE_FEED = '\n';
constexpr char QUOTE = '"';
constexpr char COMMENT = '#';

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

char delimiter_byte(field_delimiter delimiter) {
    switch (delimiter) {
        case field_delimiter::comma:
            return ',';
        case field_delimiter::semicolon:
            return ';';
        case field_delimiter::tab:
            return '\t';
        case field_delimiter::detected:
        case field_delimiter::blanks:
            break;
    }
    return '\0';
}

// Needed for an empty field too, since the sink reads its number and length. Zeroing
// pending_blanks drops the blanks that trailed the field before: "1.5 ,2" hands over "1.5" and
// "2".
void begin_field(field_splitter& splitter) {
    start_number(splitter.field.number);
    splitter.field.length = 0;
    splitter.field_open = true;
    splitter.pending_blanks = 0;
}

// The length keeps counting after start is full, and the number syntax still gets every byte, so
// whoever reads start must stop at the smaller of length and FIELD_KEPT_BYTES.
void add_byte(delimited_field& field, char c) {
    feed_number(field.number, c);
    if (field.length < static_cast<std::int64_t>(FIELD_KEPT_BYTES)) field.start[field.length] = c;
    ++field.length;
}

// Blanks wait as a count until content follows them. Each is then added as a space, so a tab
// inside a comma-separated field becomes one.
void add_content(field_splitter& splitter, char c) {
    for (; splitter.pending_blanks > 0; --splitter.pending_blanks) add_byte(splitter.field, ' ');
    add_byte(splitter.field, c);
}

void end_field(field_splitter& splitter, field_sink& sink) {
    if (!splitter.field_open) return;
    if (splitter.field.length > 0) splitter.line_all_empty = false;
    sink.take_field(splitter.field);
    splitter.field_open = false;
    ++splitter.field.column;
}

void end_line(field_splitter& splitter, field_sink& sink) {
    if (splitter.line_has_data) {
        // A line that stops right after its delimiter has one more, empty field: "1,2," gives
        // three. Trailing blanks in blanks mode add none.
        if (splitter.delimiter != field_delimiter::blanks && !splitter.field_open) {
            begin_field(splitter);
        }
        end_field(splitter, sink);
        sink.end_line(splitter.line, splitter.line_all_empty);
    }
    ++splitter.line;
    splitter.at = stage::field_start;
    splitter.line_has_data = false;
    splitter.line_all_empty = true;
    splitter.field_open = false;
    splitter.field.column = 1;
    splitter.field.line = splitter.line;
}

// A byte outside quotes.
void feed_unquoted(field_splitter& splitter, char c, field_sink& sink) {
    const bool blanks = splitter.delimiter == field_delimiter::blanks;
    if (c == COMMENT) {
        // With another delimiter the field stays open for end_line to close, so "1,# note" still
        // gets its empty second field.
        if (blanks) end_field(splitter, sink);
        splitter.at = stage::comment;
    } else if (!blanks && c == delimiter_byte(splitter.delimiter)) {
        // In "1,,3" the second comma opens and closes an empty column 2. The delimiter is tested
        // before blanks, or a tab delimiter would be taken for padding.
        if (!splitter.field_open) begin_field(splitter);
        splitter.line_has_data = true;
        end_field(splitter, sink);
        splitter.at = stage::field_start;
    } else if (is_blank(c)) {
        if (splitter.at != stage::in_field) return;
        if (blanks) {
            end_field(splitter, sink);
            splitter.at = stage::field_start;
        } else {
            ++splitter.pending_blanks;
        }
    } else {
        if (!splitter.field_open) begin_field(splitter);
        splitter.line_has_data = true;
        // Only a field's first byte can open quotes; a later quote is content. The field is
        // already open here, so "" hands over an empty field even in blanks mode.
        if (splitter.at == stage::field_start && c == QUOTE) {
            splitter.at = stage::in_quotes;
            return;
        }
        add_content(splitter, c);
        splitter.at = stage::in_field;
    }
}

void feed_split(field_splitter& splitter, char c, field_sink& sink) {
    // Tested ahead of the stage, so an unclosed quote cannot swallow the lines after it.
    if (c == LINE_FEED) {
        end_line(splitter, sink);
        return;
    }
    switch (splitter.at) {
        case stage::comment:
            return;
        case stage::in_quotes:
            if (c == QUOTE) {
                splitter.at = stage::after_quote;
            } else {
                add_content(splitter, c);
            }
            return;
        case stage::after_quote:
            if (c == QUOTE) {
                add_content(splitter, c);
                splitter.at = stage::in_quotes;
                return;
            }
            // The quotes have closed. The stage must change before the call, or a blank here would
            // be skipped as a leading one instead of ending the field or being counted.
            splitter.at = stage::in_field;
            feed_unquoted(splitter, c, sink);
            return;
        case stage::field_start:
        case stage::in_field:
            feed_unquoted(splitter, c, sink);
            return;
    }
}

// The delimiter the first line with data shows outside quotes.
field_delimiter detected_delimiter(const std::string& line) {
    bool quoted = false;
    bool comma = false;
    bool semicolon = false;
    for (const char c : line) {
        // A doubled quote flips the flag twice and leaves it unchanged.
        if (c == QUOTE) quoted = !quoted;
        if (quoted) continue;
        if (c == '\t') return field_delimiter::tab;
        semicolon = semicolon || c == ';';
        comma = comma || c == ',';
    }
    // A semicolon outranks a comma wherever they stand: "1,5;2,5" splits into "1,5" and "2,5".
    if (semicolon) return field_delimiter::semicolon;
    if (comma) return field_delimiter::comma;
    return field_delimiter::blanks;
}

// Splits the first line with data by the delimiter it shows, and whatever follows by the same.
void settle_delimiter(field_splitter& splitter, field_sink& sink) {
    // Must be set before the replay, because feed_split splits by it.
    splitter.delimiter = detected_delimiter(splitter.first_line);
    for (const char c : splitter.first_line) feed_split(splitter, c, sink);
    if (splitter.first_line_comment) splitter.at = stage::comment;
    splitter.first_line.clear();
    splitter.first_line.shrink_to_fit();
}

bool holds_data(const std::string& line) {
    for (const char c : line) {
        if (!is_blank(c)) return true;
    }
    return false;
}

void feed_detecting(field_splitter& splitter, char c, field_sink& sink) {
    if (c == LINE_FEED) {
        if (holds_data(splitter.first_line)) {
            settle_delimiter(splitter, sink);
            feed_split(splitter, c, sink);
            return;
        }
        // A blank or comment-only line shows no delimiter, so the search goes on with the next. It
        // is counted here because feed_split never sees it.
        splitter.first_line.clear();
        splitter.first_line_quoted = false;
        splitter.first_line_comment = false;
        ++splitter.line;
        splitter.field.line = splitter.line;
        return;
    }
    if (splitter.first_line_comment) return;
    if (c == QUOTE) splitter.first_line_quoted = !splitter.first_line_quoted;
    if (c == COMMENT && !splitter.first_line_quoted) {
        splitter.first_line_comment = true;
        return;
    }
    splitter.first_line += c;
    if (splitter.first_line.size() == DETECTION_BYTES) settle_delimiter(splitter, sink);
}

}  // namespace

void start_fields(field_splitter& splitter, field_delimiter delimiter) {
    splitter.delimiter = delimiter;
    splitter.at = stage::field_start;
    splitter.line = 1;
    splitter.line_has_data = false;
    splitter.line_all_empty = true;
    splitter.field_open = false;
    splitter.pending_blanks = 0;
    splitter.field.line = 1;
    splitter.field.column = 1;
    splitter.field.length = 0;
    splitter.first_line.clear();
    splitter.first_line_quoted = false;
    splitter.first_line_comment = false;
}

void feed_field_byte(field_splitter& splitter, char c, field_sink& sink) {
    if (splitter.delimiter == field_delimiter::detected) {
        feed_detecting(splitter, c, sink);
        return;
    }
    feed_split(splitter, c, sink);
}

void finish_fields(field_splitter& splitter, field_sink& sink) {
    if (splitter.delimiter == field_delimiter::detected) {
        if (!holds_data(splitter.first_line)) return;
        settle_delimiter(splitter, sink);
    }
    // After a final line feed the line has no data, so nothing is handed over twice.
    end_line(splitter, sink);
}

}  // namespace curvfit
