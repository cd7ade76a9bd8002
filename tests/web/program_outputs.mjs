// SPDX-License-Identifier: MIT
// What the programs write for a data file, run with the options the page gives them, for the
// tests that compare the page's outputs with the programs'.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

export const stem_of = (name) =>
  (name.lastIndexOf('.') > 0 ? name.slice(0, name.lastIndexOf('.')) : name);
// curvfit-plot's options for the page's picture choices: {title, xlabel, ylabel, log_x,
// log_y, linear, band, level, view, size, font_size, compact}, each left out when not given.
const picture_options = (picture) => [
  ...['title', 'xlabel', 'ylabel'].filter((key) => picture[key])
      .flatMap((key) => ['--' + key, picture[key]]),
  ...(picture.log_x ? ['--log-x'] : []),
  ...(picture.log_y ? ['--log-y'] : []),
  ...(picture.linear ? ['--linear'] : []),
  ...(picture.band ? ['--band', picture.band, '--level', picture.level] : []),
  ...(picture.view ? ['--view', picture.view] : []),
  ...(picture.size ? ['--size', picture.size] : []),
  ...(picture.font_size ? ['--font-size', picture.font_size] : []),
  ...(picture.compact ? ['--compact'] : []),
];

// The programs of NATIVE_DIR, or when it has none those of the WebAssembly build in
// BUILT_DIR, run by node: {folder, outputs(folder, data_file, powers, picture)}, outputs giving
// {json, csv, messages, figures, report, picture} as the page shows them, made in a folder of its
// own; the columns of a lab file go to curvfit-scan (the page gives them with every range
// only).
export function program_outputs(native_dir, built_dir) {
  const have_native = fs.existsSync(path.join(native_dir, 'curvfit-scan'));
  const run_program = (name, args, cwd) => {
    const [command, full] = have_native ?
        [path.join(native_dir, name), args] :
        [process.execPath, [path.join(built_dir, name + '.js'), ...args]];
    const result = spawnSync(command, full, {cwd, encoding: 'buffer'});
    return {status: result.status, out: result.stdout, err: result.stderr};
  };

  // What the programs give for one case, run as the page runs them, in a folder of its own.
  const outputs = (folder, data_file, powers, picture_choices, columns = '') => {
    const name = path.basename(data_file);
    fs.rmSync(folder, {recursive: true, force: true});
    fs.mkdirSync(folder, {recursive: true});
    fs.copyFileSync(data_file, path.join(folder, name));
    // A name that would read as an option is given as a path, as the page gives it.
    const data = name.startsWith('-') ? './' + name : name;
    // The page's names: the data file's stem, or its whole name when it has the outputs'
    // extension already.
    const whole = name.endsWith('.report') || name.endsWith('.svg') ? name : stem_of(name);
    const report = whole + '.report';
    const picture = whole + '.svg';
    const scan = ['--threads', '1', ...(powers ? ['--powers', powers.join('..')] : []),
      ...(columns ? ['--columns', columns] : [])];
    let json;
    const messages = [];
    if (powers) {
      json = run_program('curvfit-scan', [...scan, '--json', data], folder);
      messages.push(json.err);
      const fit = run_program('curvfit', [...powers.map(String), data, report], folder);
      messages.push(fit.out);
    } else {
      json = run_program('curvfit-scan', [...scan, '--json', '--report', report, data], folder);
      messages.push(json.err);
    }
    let figures = '';
    if (fs.existsSync(path.join(folder, report))) {
      const plot = run_program('curvfit-plot', ['--data', data,
        ...(columns ? ['--columns', columns] : []), ...picture_options(picture_choices), report,
        picture], folder);
      messages.push(plot.err);
      figures = plot.out.toString('utf8');
    }
    const csv = run_program('curvfit-scan', [...scan, '--csv', data], folder);
    const file = (made) => {
      const place = path.join(folder, made);
      return fs.existsSync(place) ? fs.readFileSync(place) : null;
    };
    return {
      json: json.out.toString('utf8'),
      csv: csv.out.toString('utf8'),
      messages: Buffer.concat(messages).toString('utf8'),
      figures,
      report: file(report),
      picture: file(picture),
    };
  };
  return {folder: have_native ? native_dir : built_dir, outputs};
}

// The fields of the programs' CSV, for the table's cells.
export function csv_fields(text) {
  return text.split('\n').filter((line) => line !== '').map((line) => {
    const fields = [];
    let field = '';
    let quoted = false;
    for (let i = 0; i < line.length; ++i) {
      const c = line[i];
      if (quoted && c === '"' && line[i + 1] === '"') {
        field += '"';
        ++i;
      } else if (c === '"') {
        quoted = !quoted;
      } else if (c === ',' && !quoted) {
        fields.push(field);
        field = '';
      } else {
        field += c;
      }
    }
    fields.push(field);
    return fields;
  });
}
