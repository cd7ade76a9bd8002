// SPDX-License-Identifier: MIT
// The page's worker under node, without a browser: the built worker script (the module and
// web/worker.js in curvfit_worker) is given each data file, for every range and for chosen
// powers, and must hand back the programs' own JSON, CSV, report, picture and messages, as
// the page shows them.
//   node worker_test.mjs WORKER_JS NATIVE_DIR BUILT_DIR SCRATCH_DIR DATA_FILE...
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import vm from 'node:vm';

import {program_outputs} from './program_outputs.mjs';

const [worker_js, native_dir, built_dir, scratch_dir, ...data_files] =
    process.argv.slice(2).map((arg) => path.resolve(arg));
fs.mkdirSync(scratch_dir, {recursive: true});
const scratch = fs.mkdtempSync(path.join(scratch_dir, 'run-'));
const programs = program_outputs(native_dir, built_dir);
// The columns a lab file (a .csv among the data files) is read by.
const LAB_COLUMNS = 'time,signal';

// The worker as a page starts it: its script run in a scope of its own whose self takes the
// page's messages and posts the answers back.
function start_worker() {
  const answers = [];
  const waiting = [];
  const self = {
    postMessage(answer) {
      const wake = waiting.shift();
      if (wake) wake(answer); else answers.push(answer);
    },
  };
  const scope = {self, TextEncoder, TextDecoder, console, WebAssembly, require: createRequire(worker_js),
    process, Buffer, URL, setTimeout, clearTimeout, performance, __dirname: path.dirname(worker_js)};
  vm.createContext(scope);
  vm.runInContext(fs.readFileSync(worker_js, 'utf8') + '\ncurvfit_worker();\n', scope,
      {filename: worker_js});
  const next = () => new Promise((resolve) => {
    if (answers.length > 0) resolve(answers.shift()); else waiting.push(resolve);
  });
  return {next, send: (request) => self.onmessage({data: request})};
}

const decode = (bytes) => (bytes ? Buffer.from(bytes) : null);
const faults = [];
const same = (label, what, got, want) => {
  const a = got === null || got === undefined ? null : Buffer.from(got);
  const b = want === null || want === undefined ? null : Buffer.from(want);
  if ((a === null) !== (b === null) || (a && !a.equals(b))) {
    faults.push(`${label}: the worker's ${what} differs from the programs'`);
  }
};

const worker = start_worker();
const ready = await worker.next();
if (!ready.ready) {
  console.log('FAULT: the worker did not start: ' + JSON.stringify(ready));
  process.exit(1);
}
// Data files named as an output would be, and as an option would be: the outputs must be
// named otherwise, and the data read as a file.
const renamed = ['line.report', '-dash.xy'].map((name) => {
  const file = path.join(scratch, 'named', name);
  fs.mkdirSync(path.dirname(file), {recursive: true});
  fs.copyFileSync(data_files[0], file);
  return file;
});
let id = 0;
const lab_files = data_files.filter((file) => file.endsWith('.csv'));
const cases = [...data_files.filter((file) => !lab_files.includes(file)), ...renamed]
    .flatMap((file) => [null, [0, 2], [-1, -1]].map((powers) => ({file, powers, columns: ''})))
    .concat(lab_files.map((file) => ({file, powers: null, columns: LAB_COLUMNS})));
for (const {file: data_file, powers, columns} of cases) {
  // The picture's choices: none for every range, texts, a logarithmic X axis and a band for
  // 0..2, a compact picture for a journal's column for -1..-1.
  const texts = !powers ? {} : powers[0] === 0 ? {title: 'Été', xlabel: 'x (m)', ylabel: '',
    log_x: true, band: 'confidence', level: '95'} : {compact: true, size: '85x60mm',
    font_size: '7pt'};
  const label = `${path.basename(data_file)} ${powers ? powers.join('..') : 'every range'}`;
  const expected =
      programs.outputs(path.join(scratch, String(++id)), data_file, powers, texts, columns);
  worker.send({id, name: path.basename(data_file), bytes: fs.readFileSync(data_file), powers,
    columns, picture: texts});
  const answer = await worker.next();
  if (answer.id !== id || answer.failure) {
    faults.push(`${label}: the worker answered ${JSON.stringify(answer).slice(0, 200)}`);
    continue;
  }
  const scan_out = (option) => {
    const run = answer.runs.find((each) => each.args[0] === 'curvfit-scan' &&
        each.args.includes(option));
    return run ? run.out : null;
  };
  const messages = answer.runs
      .filter((run) => !(run.args[0] === 'curvfit-scan' && run.args.includes('--csv')))
      .map((run) => (run.args[0] === 'curvfit' ? run.out : run.err)).join('');
  same(label, 'JSON', scan_out('--json'), expected.json);
  same(label, 'CSV', scan_out('--csv'), expected.csv);
  same(label, 'report', decode(answer.report), expected.report);
  same(label, 'picture', decode(answer.picture), expected.picture);
  same(label, 'messages', messages, expected.messages);
}
for (const fault of faults) console.log('FAULT: ' + fault);
if (faults.length > 0) process.exit(1);
fs.rmSync(scratch, {recursive: true, force: true});
console.log(`the worker gives the programs' bytes for ${id} cases (programs in ${programs.folder})`);
