// SPDX-License-Identifier: MIT
// The reader of delimited lab files.
#include "data/delimited_reader.h"

#include <cmath>
#include <cstring>

#include "data/data_reader.h"
#include "data/number_syntax.h"
#include "data/token_splitter.h"

namespace curvfit {
namespace {

// Turns the fields of a delimited file into rows of X, Y and an optional SIGMA. read_delimited
// joins a field_splitter to a row_reader, and split_stream feeds the bytes through them. The
// splitter calls take_field for each field, which finds the named columns and stores the chosen
// fields, then end_line, which treats the line as a header or appends a row to the data. The first
// problem stays in refusal_, stops the reading after the current chunk and is what read_delimited
// returns.
constexpr std::streamsize CHUNK_SIZE = 4096;

// SIGMA comes last so that a chosen_count_ of 2 leaves it out of the loops over the chosen
// columns.
enum chosen { X = 0, Y = 1, SIGMA = 2, CHOSEN_COUNT = 3 };

// The lengths are compared first, so a field that merely starts with the name does not match. The
// bytes must be equal, case included.
bool names_field(const column_choice& choice, const delimited_field& field) {
    return !choice.name.empty() && field.length == static_cast<std::int64_t>(choice.name.size()) &&
           std::memcmp(field.start, choice.name.data(), choice.name.size()) == 0;
}

std::string kept_text(const delimited_field& field) {
    const std::int64_t kept = field.length < static_cast<std::int64_t>(FIELD_KEPT_BYTES)
                                  ? field.length
                                  : static_cast<std::int64_t>(FIELD_KEPT_BYTES);
    return std::string(field.start, static_cast<std::size_t>(kept));
}

// Takes the fields line by line: the header's names, then each row's chosen values.
class row_reader : public field_sink {
  public:
    // Keeps references to both arguments, so they must outlive the reader.
    row_reader(const column_list& columns_chosen, delimited_data& data)
        : chosen_(columns_chosen), data_(data) {
        choices_[X] = &columns_chosen.x;
        choices_[Y] = &columns_chosen.y;
        choices_[SIGMA] = &columns_chosen.sigma;
        chosen_count_ = columns_chosen.has_sigma ? 3 : 2;
        for (int k = 0; k < chosen_count_; ++k) columns_[k] = choices_[k]->number;
        start_line();
    }

    const delimited_refusal& refusal() const {
        return refusal_;
    }

    void take_field(const delimited_field& field) override {
        ++line_fields_;
        for (int k = 0; k < chosen_count_; ++k) {
            // A name binds to the first field equal to it; columns_[k] is then no longer 0, so a
            // repeated name further right is passed over. The loop does not stop at a match,
            // because two choices may share a column.
            if (header_pending_ && columns_[k] == 0 && names_field(*choices_[k], field)) {
                columns_[k] = field.column;
            } else if (columns_[k] == field.column) {
                // A copy, since the splitter reuses its one field for the next column.
                fields_[k] = field;
                seen_[k] = true;
                // An empty field is not words: with columns 1 and 2 chosen, a first line "1,,3" is
                // taken as a row and refused for its empty field, not skipped as a header.
                words_ = words_ || (field.length > 0 && !took_whole_token(field.number));
            }
        }
    }

    void end_line(std::int64_t line, bool all_empty) override {
        // The rest of a chunk still arrives after a refusal; this test keeps the first refusal and
        // adds no more rows. An all-empty line leaves header_pending_ set, so the header may
        // follow it.
        if (refusal_.problem == delimited_problem::none && !all_empty) {
            if (header_pending_) {
                take_first_line(line);
            } else {
                take_row(line);
            }
        }
        // Comes last, because refuse reads line_fields_.
        start_line();
    }

  private:
    void start_line() {
        line_fields_ = 0;
        words_ = false;
        for (bool& seen : seen_) seen = false;
    }

    void refuse(delimited_problem problem, std::int64_t line, std::int64_t column,
                const std::string& text, std::int64_t length) {
        refusal_ = {problem, line, column, line_fields_, text, length};
    }

    // The header, or the first row when no column has a name and no chosen field holds words.
    void take_first_line(std::int64_t line) {
        header_pending_ = false;
        if (names_a_column(chosen_)) {
            data_.header = true;
            for (int k = 0; k < chosen_count_; ++k) {
                if (columns_[k] == 0) {
                    const std::string& name = choices_[k]->name;
                    refuse(delimited_problem::name_not_found, line, 0, name,
                           static_cast<std::int64_t>(name.size()));
                    return;
                }
            }
            return;
        }
        data_.header = words_;
        if (!data_.header) take_row(line);
    }

    // The chosen value k of the row, or false having refused it.
    bool take_value(int k, std::int64_t line, double& value) {
        // On a line too short, fields_[k] still holds an earlier line's field, so seen_ is tested
        // before it is used.
        if (!seen_[k]) {
            refuse(delimited_problem::no_such_column, line, columns_[k], {}, 0);
            return false;
        }
        const delimited_field& field = fields_[k];
        // An empty field would fail the number test too; testing it first gives it its own
        // problem.
        if (field.length == 0) {
            refuse(delimited_problem::empty_field, line, columns_[k], {}, 0);
            return false;
        }
        if (!took_whole_token(field.number)) {
            refuse(delimited_problem::not_a_number, line, columns_[k], kept_text(field),
                   field.length);
            return false;
        }
        value = finish_number(field.number);
        return true;
    }

    void take_row(std::int64_t line) {
        double values[CHOSEN_COUNT] = {0.0, 0.0, 0.0};
        // All values are read before one is stored, so x and y, and sigma when chosen, stay
        // equally long.
        for (int k = 0; k < chosen_count_; ++k) {
            if (!take_value(k, line, values[k])) return;
        }
        // Judged before X, so a bad SIGMA refuses the file even in a row that would be left out.
        // One of 1e-307 reads as zero and is refused.
        if (chosen_.has_sigma && !(values[SIGMA] > 0.0)) {
            refuse(delimited_problem::sigma_not_positive, line, columns_[SIGMA],
                   kept_text(fields_[SIGMA]), fields_[SIGMA].length);
            return;
        }
        // Every reading of curvfit's data leaves out an X that the negative powers divide by.
        if (!(std::fabs(values[X]) > PRACTICALLY_ZERO_X)) {
            ++data_.left_out_count;
            return;
        }
        data_.x.push_back(values[X]);
        data_.y.push_back(values[Y]);
        if (chosen_.has_sigma) data_.sigma.push_back(values[SIGMA]);
    }

    const column_list& chosen_;
    delimited_data& data_;
    const column_choice* choices_[CHOSEN_COUNT];
    int chosen_count_;
    std::int64_t columns_[CHOSEN_COUNT] = {0, 0, 0};  // 0 while a name is not yet found
    delimited_field fields_[CHOSEN_COUNT];
    bool seen_[CHOSEN_COUNT] = {false, false, false};
    bool header_pending_ = true;
    std::int64_t line_fields_ = 0;
    bool words_ = false;  // a chosen field holds text that is no number
    delimited_refusal refusal_{delimited_problem::none, 0, 0, 0, {}, 0};
};

// Feeds the stream's bytes to the splitter until the data end or the rows are refused.
void split_stream(std::istream& stream, field_splitter& splitter, row_reader& rows) {
    char chunk[CHUNK_SIZE];
    bool first_chunk = true;
    while (stream && rows.refusal().problem == delimited_problem::none) {
        stream.read(chunk, CHUNK_SIZE);
        // The last read usually falls short and sets the stream's fail state, yet its bytes are
        // still split before the loop ends.
        const std::streamsize length = stream.gcount();
        std::streamsize next = first_chunk ? data_start(chunk, length) : 0;
        first_chunk = false;
        for (; next < length; ++next) {
            const char c = chunk[next];
            if (c == CARRIAGE_RETURN) continue;
            // The line in progress stays open; finish_fields ends it.
            if (c == END_OF_DATA) return;
            feed_field_byte(splitter, c, rows);
        }
    }
}

}  // namespace

delimited_refusal read_delimited(std::istream& stream, const column_list& columns_chosen,
                                 field_delimiter delimiter, delimited_data& data) {
    data = delimited_data{{}, {}, {}, 0, delimiter, false};
    row_reader rows(columns_chosen, data);
    field_splitter splitter;
    start_fields(splitter, delimiter);
    split_stream(stream, splitter, rows);
    if (rows.refusal().problem != delimited_problem::none) return rows.refusal();
    // Only bad() means an error, since the normal end of the data sets the fail state as well. The
    // test precedes finish_fields, so a line cut short by the failure is not taken as a row.
    if (stream.bad()) return {delimited_problem::read_error, 0, 0, 0, {}, 0};
    finish_fields(splitter, rows);
    // A last line without a line feed is judged only in finish_fields, so it can still be refused
    // here.
    if (rows.refusal().problem != delimited_problem::none) return rows.refusal();
    data.delimiter = splitter.delimiter;
    // A file with only a header ends here too.
    if (data.x.empty()) return {delimited_problem::no_rows, 0, 0, 0, {}, 0};
    return rows.refusal();
}

}  // namespace curvfit
