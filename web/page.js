// SPDX-License-Identifier: MIT
// The page: takes the data (a file picked or dropped, or numbers pasted) and the choices,
// has the worker run the programs on them, and shows what the programs wrote: the scan's
// table, the picture, the report, the messages, each to download as the programs wrote it.

/* global curvfit_worker */
'use strict';

const LOWEST_POWER = -2;
const HIGHEST_POWER = 5;
// The name pasted numbers are given, as a file of pairs would be named.
const PASTED_NAME = 'pasted.xy';

const element = (id) => document.getElementById(id);
let worker = null;
let next_request = 1;
let dropped = null;  // {name, bytes} of the file dropped or picked, until numbers are typed
let download_urls = [];

// The worker starts from the source text of curvfit_worker (worker.js, loaded by a script
// tag): a page opened from file:// may start no worker from a file.
function start_worker(restarted = false) {
  const source = '(' + curvfit_worker.toString() + ')();\n';
  const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  worker = new Worker(url);
  worker.onmessage = (event) => {
    if (event.data.ready) {
      URL.revokeObjectURL(url);
      element('fit-button').disabled = false;
      if (!restarted) say('Ready: give the data and press Fit.');
    } else if (event.data.failure) {
      // The module may be left in no state to run again: a new worker takes the next fit.
      say('The fit could not run (' + event.data.failure + '); try again.');
      worker.terminate();
      start_worker(true);
    } else {
      show_results(event.data);
    }
  };
  worker.onerror = (event) => {
    event.preventDefault();
    say('This browser could not start the fit: ' + (event.message || 'no worker'));
  };
}

function say(text) {
  element('status').textContent = text;
}

function fill_power_choices() {
  for (const [id, chosen] of [['power-low', 0], ['power-high', 1]]) {
    const select = element(id);
    for (let power = LOWEST_POWER; power <= HIGHEST_POWER; ++power) {
      const option = new Option(String(power), String(power), false, power === chosen);
      select.add(option);
    }
    select.addEventListener('change', () => {
      element('range-chosen').checked = true;
    });
  }
}

// The data to fit: the numbers typed or pasted when there are any, else the file given.
function data_to_fit() {
  const typed = element('data-text').value;
  if (typed.trim() !== '') {
    return {name: PASTED_NAME, bytes: new TextEncoder().encode(typed)};
  }
  return dropped;
}

function take_file(file) {
  file.arrayBuffer().then((buffer) => {
    dropped = {name: file.name, bytes: new Uint8Array(buffer)};
    element('data-text').value = '';
    say('Data file ' + file.name + ': press Fit.');
  });
}

function request_fit(event) {
  event.preventDefault();
  const data = data_to_fit();
  if (!data) {
    say('Give a data file, or paste numbers, first.');
    return;
  }
  const powers = element('range-chosen').checked ?
      [Number(element('power-low').value), Number(element('power-high').value)] :
      null;
  if (powers && powers[0] > powers[1]) {
    say('The lowest power must not be above the highest.');
    return;
  }
  const columns = element('data-columns').value.trim();
  if (powers && columns) {
    say('curvfit reads X Y pairs only, no columns: choose every range for a lab file.');
    return;
  }
  element('fit-button').disabled = true;
  say('Fitting ' + data.name + '…');
  worker.postMessage({
    id: next_request++,
    name: data.name,
    bytes: data.bytes,
    powers,
    columns,
    picture: {
      title: element('title-text').value,
      xlabel: element('xlabel-text').value,
      ylabel: element('ylabel-text').value,
      log_x: element('log-x').checked,
      log_y: element('log-y').checked,
      linear: element('linear').checked,
      band: element('band').value,
      level: element('level').value,
      view: element('view-least-squares').checked ? 'least-squares' : '',
      size: element('size-text').value.trim(),
      font_size: element('font-size-text').value.trim(),
      compact: element('compact').checked,
    },
  });
}

// The fields of CSV text: quoted fields as written, doubled quotes inside them as one.
function csv_rows(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        field += '"';
        ++i;
      } else if (c === '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n') {
      row.push(field.replace(/\r$/, ''));
      rows.push(row);
      row = [];
      field = '';
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length > 0) rows.push([...row, field]);
  return rows;
}

// The scan's CSV as a table: its header line the column headings, each range a row.
function show_table(csv) {
  const table = element('ranges');
  const head = table.tHead;
  const body = table.tBodies[0];
  head.replaceChildren();
  body.replaceChildren();
  const rows = csv_rows(csv);
  if (rows.length === 0) return;
  const heading = head.insertRow();
  for (const name of rows[0]) {
    const cell = document.createElement('th');
    cell.scope = 'col';
    cell.textContent = name;
    heading.append(cell);
  }
  for (const fields of rows.slice(1)) {
    const row = body.insertRow();
    fields.forEach((field, column) => {
      const cell = document.createElement(column === 0 ? 'th' : 'td');
      if (column === 0) cell.scope = 'row';
      cell.textContent = field;
      row.append(cell);
    });
  }
}

// The picture in the page as the SVG element itself, so that its title and description
// are read out with it.
function show_picture(bytes) {
  const box = element('picture');
  box.replaceChildren();
  if (!bytes) return;
  const text = new TextDecoder().decode(bytes);
  const svg = new DOMParser().parseFromString(text, 'image/svg+xml').documentElement;
  svg.removeAttribute('width');
  svg.removeAttribute('height');
  box.append(document.importNode(svg, true));
}

function add_download(label, name, bytes, type) {
  const url = URL.createObjectURL(new Blob([bytes], {type}));
  download_urls.push(url);
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.textContent = label + ' (' + name + ')';
  element('downloads').append(link);
}

function output_of(runs, option) {
  const run = runs.find((each) => each.args[0] === 'curvfit-scan' && each.args.includes(option));
  return run ? run.out : '';
}

// Every program's messages as it printed them (the CSV run says what the JSON run said).
function messages_of(runs) {
  return runs.filter((run) => !(run.args[0] === 'curvfit-scan' && run.args.includes('--csv')))
      .map((run) => (run.args[0] === 'curvfit' ? run.out : run.err))
      .join('');
}

function best_of(json) {
  try {
    const best = JSON.parse(json).best;
    return best && best.reason ? best.reason : '';
  } catch (error) {
    return '';
  }
}

function show_results(answer) {
  for (const url of download_urls) URL.revokeObjectURL(url);
  download_urls = [];
  element('downloads').replaceChildren();
  const {runs} = answer;
  const json = output_of(runs, '--json');
  const csv = output_of(runs, '--csv');
  const messages = messages_of(runs);
  element('messages').textContent = messages;
  element('messages-block').hidden = messages === '';
  element('best').textContent = best_of(json);
  show_table(csv);
  element('table-caption').textContent = answer.powers ?
      'The ranges within powers ' + answer.powers.join('..') : 'Every range';
  show_picture(answer.picture);
  const plot = runs.find((run) => run.args[0] === 'curvfit-plot');
  element('figures').textContent = plot ? plot.out : '';
  element('figures-block').hidden = !plot || plot.out === '';
  element('report').textContent = answer.report ? new TextDecoder().decode(answer.report) : '';
  if (answer.report) {
    add_download('Report', answer.names.report, answer.report, 'text/plain');
  }
  if (answer.picture) {
    add_download('Picture', answer.names.picture, answer.picture, 'image/svg+xml');
  }
  const stem = answer.names.report.replace(/\.report$/, '');
  if (json) add_download('JSON', stem + '.json', json, 'application/json');
  if (csv) add_download('CSV', stem + '.csv', csv, 'text/csv');
  element('results').hidden = false;
  element('fit-button').disabled = false;
  say(answer.report ? 'Done.' : 'Done: no report was written; the messages say why.');
}

function take_drops() {
  const zone = element('drop-zone');
  zone.addEventListener('dragover', (event) => {
    event.preventDefault();
    zone.classList.add('dragging');
  });
  zone.addEventListener('dragleave', () => zone.classList.remove('dragging'));
  zone.addEventListener('drop', (event) => {
    event.preventDefault();
    zone.classList.remove('dragging');
    if (event.dataTransfer.files.length > 0) take_file(event.dataTransfer.files[0]);
  });
}

fill_power_choices();
take_drops();
element('data-file').addEventListener('change', (event) => {
  if (event.target.files.length > 0) take_file(event.target.files[0]);
});
// Numbers typed are the data from then on: the file given before is put aside.
element('data-text').addEventListener('input', () => {
  dropped = null;
  element('data-file').value = '';
});
element('fit-form').addEventListener('submit', request_fit);
start_worker();
