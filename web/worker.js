// SPDX-License-Identifier: MIT
// The page's worker: runs curvfit-scan, curvfit and curvfit-plot on the dropped data, in the
// WebAssembly module's in-memory file system, and hands their outputs and messages back as
// the programs wrote them. It runs inside curvfit_worker(), after the module's own code.

/* global createCurvfit */
const module_ready = createCurvfit();

// The NUL-ended UTF-8 arguments packed one after another, in the module's memory.
function packed_arguments(curvfit, args) {
  const encoder = new TextEncoder();
  const parts = args.map((arg) => encoder.encode(arg));
  const size = parts.reduce((sum, part) => sum + part.length + 1, 0);
  const address = curvfit._malloc(size);
  let at = address;
  for (const part of parts) {
    curvfit.HEAPU8.set(part, at);
    curvfit.HEAPU8[at + part.length] = 0;
    at += part.length + 1;
  }
  return address;
}

// One program's run: its arguments, its exit status and what it wrote to standard output and
// standard error (curvfit's console is its standard output).
function run_program(curvfit, args) {
  const address = packed_arguments(curvfit, args);
  const status = curvfit._curvfit_web_run(address, args.length);
  curvfit._free(address);
  return {
    args,
    status,
    out: curvfit.UTF8ToString(curvfit._curvfit_web_out()),
    err: curvfit.UTF8ToString(curvfit._curvfit_web_err()),
  };
}

// A file the programs wrote, as bytes, or null when they wrote none.
function made_file(curvfit, name) {
  return curvfit.FS.analyzePath(name).exists ? curvfit.FS.readFile(name) : null;
}

// The name the programs are given for the data: the file's own name (the report and the
// picture name the data by it), made to read as a file name when it would read as an option.
function data_argument(name) {
  return name.startsWith('-') ? './' + name : name;
}

// The outputs' names, as the examples name them: the data file's name without its
// extension, then .report and .svg (decay.xy gives decay.report and decay.svg); a data file
// that already has such a name keeps it whole (fit.report gives fit.report.report), so that
// no output is the data file, which the programs would refuse.
function output_names(name) {
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : name;
  const whole = name.endsWith('.report') || name.endsWith('.svg') ? name : stem;
  return {report: whole + '.report', picture: whole + '.svg'};
}

// The picture's options as curvfit-plot takes them: the texts given, the axes asked for
// logarithmic (and the others kept linear), a band with its level, the least-squares view,
// the size, the smallest text's size and the compact layout.
function picture_arguments(picture) {
  const args = [];
  for (const option of ['title', 'xlabel', 'ylabel']) {
    if (picture[option]) args.push('--' + option, picture[option]);
  }
  if (picture.log_x) args.push('--log-x');
  if (picture.log_y) args.push('--log-y');
  if (picture.linear) args.push('--linear');
  if (picture.band) args.push('--band', picture.band, '--level', picture.level);
  if (picture.view) args.push('--view', picture.view);
  if (picture.size) args.push('--size', picture.size);
  if (picture.font_size) args.push('--font-size', picture.font_size);
  if (picture.compact) args.push('--compact');
  return args;
}

// The scan and the fit of one request, in a folder of its own that is gone afterwards:
// every range (or those within the chosen powers) by curvfit-scan as JSON and as CSV; the
// report of the best range (curvfit-scan --report) or, for chosen powers, of those powers
// (curvfit); its picture by curvfit-plot --data, which takes every option of the picture.
// The columns of a lab file, when given, go to curvfit-scan and curvfit-plot (curvfit reads
// pairs only: the page asks for every range then).
function fit(curvfit, request) {
  const folder = '/fit-' + request.id;
  const {FS} = curvfit;
  FS.mkdir(folder);
  FS.chdir(folder);
  try {
    FS.writeFile(request.name, request.bytes);
    const data = data_argument(request.name);
    const {report, picture} = output_names(request.name);
    const drawing = picture_arguments(request.picture);
    const within = request.powers ? ['--powers', request.powers.join('..')] : [];
    const columns = request.columns ? ['--columns', request.columns] : [];
    const runs = [];
    const scan = ['curvfit-scan', '--threads', '1', ...within, ...columns];
    if (request.powers) {
      runs.push(run_program(curvfit, [...scan, '--json', data]));
      runs.push(run_program(curvfit, [...scan, '--csv', data]));
      runs.push(run_program(curvfit, ['curvfit', ...request.powers.map(String), data, report]));
    } else {
      runs.push(run_program(curvfit, [...scan, '--json', '--report', report, data]));
      runs.push(run_program(curvfit, [...scan, '--csv', data]));
    }
    if (made_file(curvfit, report)) {
      runs.push(run_program(curvfit,
          ['curvfit-plot', '--data', data, ...columns, ...drawing, report, picture]));
    }
    return {
      id: request.id,
      powers: request.powers,
      runs,
      names: {report, picture},
      report: made_file(curvfit, report),
      picture: made_file(curvfit, picture),
    };
  } finally {
    FS.chdir('/');
    for (const name of FS.readdir(folder)) {
      if (name !== '.' && name !== '..') FS.unlink(folder + '/' + name);
    }
    FS.rmdir(folder);
  }
}

self.onmessage = (event) => {
  module_ready.then((curvfit) => {
    let answer;
    try {
      answer = fit(curvfit, event.data);
    } catch (error) {
      answer = {id: event.data.id, failure: String(error)};
    }
    self.postMessage(answer);
  });
};
module_ready.then(() => self.postMessage({ready: true}),
    (error) => self.postMessage({failure: String(error)}));
