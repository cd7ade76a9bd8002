// SPDX-License-Identifier: MIT
// The page's scan against the native program's, in one run on one machine: curvfit-scan of a
// data file over every range, one range after another (the page has no threads), timed in
// the page's WebAssembly module under node and as the native program, each the median of a
// number of runs. The native time includes starting the process; the module's does not.
// Prints both, their ratio, and whether the two tables are the same bytes.
//   node web_scan_bench.mjs MODULE_JS NATIVE_CURVFIT_SCAN DATA_FILE [RUNS]
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';

const [module_js, native_scan, data_file, runs_text] = process.argv.slice(2);
const RUNS = Number(runs_text || 41);
const require = createRequire(import.meta.url);
const create = require(path.resolve(module_js));

const median = (times) => [...times].sort((a, b) => a - b)[Math.floor(times.length / 2)];

function run_in_module(curvfit, args) {
  const parts = args.map((arg) => new TextEncoder().encode(arg));
  const size = parts.reduce((sum, part) => sum + part.length + 1, 0);
  const address = curvfit._malloc(size);
  let at = address;
  for (const part of parts) {
    curvfit.HEAPU8.set(part, at);
    curvfit.HEAPU8[at + part.length] = 0;
    at += part.length + 1;
  }
  const status = curvfit._curvfit_web_run(address, args.length);
  curvfit._free(address);
  return {status, out: curvfit.UTF8ToString(curvfit._curvfit_web_out())};
}

const name = path.basename(data_file);
const args = ['--threads', '1', '--json', name];
const curvfit = await create();
curvfit.FS.writeFile(name, fs.readFileSync(data_file));
let wasm_out = '';
let native_out = '';
const wasm_times = [];
const native_times = [];
// The two taken in turn, so that both see the machine as busy as the other.
for (let i = 0; i < RUNS; ++i) {
  let started = process.hrtime.bigint();
  wasm_out = run_in_module(curvfit, ['curvfit-scan', ...args]).out;
  wasm_times.push(Number(process.hrtime.bigint() - started) / 1e6);
  started = process.hrtime.bigint();
  const result = spawnSync(path.resolve(native_scan), args,
      {cwd: path.dirname(path.resolve(data_file)), encoding: 'utf8'});
  native_times.push(Number(process.hrtime.bigint() - started) / 1e6);
  native_out = result.stdout;
}
const wasm = median(wasm_times);
const native = median(native_times);
const ranges = JSON.parse(native_out).ranges.length;
const points = JSON.parse(native_out).points;
console.log(`curvfit-scan of ${name} (${points} points, ${ranges} ranges, one thread), ` +
    `median of ${RUNS} runs:`);
console.log(`  WebAssembly under node ${process.version}: ${wasm.toFixed(1)} ms`);
console.log(`  native program:                ${native.toFixed(1)} ms`);
console.log(`  ratio: ${(wasm / native).toFixed(2)}`);
console.log(`  the same table: ${wasm_out === native_out ? 'yes' : 'NO'}`);
process.exit(wasm_out === native_out ? 0 : 1);
