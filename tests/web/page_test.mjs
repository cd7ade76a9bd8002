// SPDX-License-Identifier: MIT
// The page in headless Chromium, opened from file:// and from a static server: every data file
// given to it (dropped, picked or pasted) shows the table, picture, report and messages the
// programs give for it, byte for byte; no request leaves the page's own files; axe-core finds
// no accessibility violation; the controls work from the keyboard. Screenshots at a desktop
// and a phone width are left in the scratch folder.
//   node page_test.mjs PAGE_DIR NATIVE_DIR BUILT_DIR SCRATCH_DIR DATA_FILE...
// The programs compared with are the native ones in NATIVE_DIR, or when it has none the
// WebAssembly ones in BUILT_DIR, run by node. Each run works in a new folder in SCRATCH_DIR.
// Exits 77 (skipped) when Chromium or the npm packages are missing.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

import {fit_on_page, give_data, serve} from './page_actions.mjs';
import {csv_fields, program_outputs, stem_of} from './program_outputs.mjs';

const SKIPPED = 77;
// Debian's Chromium, or its headless shell when only that is installed.
const CHROMIUM = ['/usr/bin/chromium', '/usr/bin/chromium-headless-shell']
    .find((file) => fs.existsSync(file)) || '/usr/bin/chromium';
const [page_dir, native_dir, built_dir, scratch_dir, ...data_files] =
    process.argv.slice(2).map((arg) => path.resolve(arg));

const require = createRequire(import.meta.url);
let puppeteer;
let axe_source;
try {
  puppeteer = require('puppeteer-core');
  axe_source = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
} catch (error) {
  console.log('skipped: the npm packages are not installed (npm ci): ' + error.message);
  process.exit(SKIPPED);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log('skipped: no Chromium in /usr/bin (apt-get install chromium)');
  process.exit(SKIPPED);
}

const faults = [];
const fault = (text) => {
  faults.push(text);
  console.log('FAULT: ' + text);
};

fs.mkdirSync(scratch_dir, {recursive: true});
const scratch = fs.mkdtempSync(path.join(scratch_dir, 'run-'));
const programs = program_outputs(native_dir, built_dir);
const expected_outputs = (index, data_file, powers, picture, columns) => programs.outputs(
    path.join(scratch, 'programs', String(index)), data_file, powers, picture, columns);
// The columns a lab file (a .csv among the data files) is read by.
const LAB_COLUMNS = 'time,signal';

let download_count = 0;
const downloads_folder = () => path.join(scratch, 'downloads', String(++download_count));

function compare_case(label, name, shown, expected) {
  const stem = stem_of(name);
  const bytes = (file) => (shown.downloads[file] ? Buffer.from(shown.downloads[file]) : null);
  const same = (what, got, want) => {
    const a = got === null ? null : Buffer.from(got);
    const b = want === null ? null : Buffer.from(want);
    if ((a === null) !== (b === null) || (a && !a.equals(b))) {
      fault(`${label}: the page's ${what} differs from the programs'`);
    }
  };
  same('report', bytes(stem + '.report'), expected.report);
  same('picture', bytes(stem + '.svg'), expected.picture);
  same('JSON', bytes(stem + '.json'), expected.json ? Buffer.from(expected.json) : null);
  same('CSV', bytes(stem + '.csv'), expected.csv ? Buffer.from(expected.csv) : null);
  if (shown.messages !== expected.messages) {
    fault(`${label}: messages ${JSON.stringify(shown.messages)}, the programs' ${
      JSON.stringify(expected.messages)}`);
  }
  if (shown.figures !== expected.figures) fault(`${label}: the figures shown are not curvfit-plot's`);
  const want_report = expected.report ? expected.report.toString('utf8') : '';
  if (shown.report !== want_report) fault(`${label}: the report shown is not the report`);
  const want_rows = expected.csv ? csv_fields(expected.csv) : [];
  if (JSON.stringify(shown.rows) !== JSON.stringify(want_rows)) {
    fault(`${label}: the table's cells are not the CSV's fields`);
  }
  if (expected.picture) {
    const picture = expected.picture.toString('utf8');
    if (!picture.includes(`<title id="title">${shown.title}`) || !shown.desc) {
      fault(`${label}: the picture shown has not the picture's title and description`);
    }
  }
}

// Each data file once: dropped, picked or pasted in turn, every range or chosen powers, the
// picture's choices in turn: none, texts, a logarithmic Y axis with a confidence band, the
// least-squares view with a prediction band, a compact picture for a journal's column.
function cases() {
  const ways = ['drop', 'pick', 'drop', 'paste'];
  return data_files.flatMap((file, index) => {
    const way = ways[index % ways.length];
    const pictures = [{}, {title: 'Run ' + index, xlabel: 'time (s)', ylabel: 'signal (mV)'},
      {log_y: true, linear: true, band: 'confidence', level: '90'},
      {view: 'least-squares', band: 'prediction', level: '99', title: 'Été'},
      {compact: true, size: '85x60mm', font_size: '7pt', band: 'confidence', level: '95'}];
    const texts = pictures[index % pictures.length];
    const pasted = way === 'paste';
    // A lab file is read by its columns, with every range (curvfit itself reads pairs only).
    const columns = file.endsWith('.csv') ? LAB_COLUMNS : '';
    const list = [{file, way, powers: null, texts, pasted, columns}];
    if (index % 3 === 0 && !columns) list.push({file, way, powers: [0, 2], texts, pasted, columns});
    return list;
  });
}

// The whole fit by keyboard alone: Tab from the top of the page through every control, the
// numbers typed into their box, Enter on the button.
async function check_keyboard(page) {
  await page.evaluate(() => {
    document.activeElement.blur();
    document.getElementById('data-text').value = '';
  });
  const visited = [];
  for (let i = 0; i < 40 && visited[visited.length - 1] !== 'fit-button'; ++i) {
    await page.keyboard.press('Tab');
    visited.push(await page.evaluate(() => document.activeElement.id));
    if (visited[visited.length - 1] === 'data-text') {
      await page.keyboard.type('0.5 1.9\n1 3.2\n1.5 4.1\n2 5.3\n2.5 5.9\n3 7.1\n3.5 7.6\n4 8.9\n');
    }
  }
  if (!visited.includes('range-every') && !visited.includes('range-chosen')) {
    fault(`keyboard: Tab never reaches the powers' choice (${visited.join(' ')})`);
  }
  for (const id of ['data-file', 'data-text', 'data-columns', 'power-low', 'power-high',
    'title-text', 'xlabel-text', 'ylabel-text', 'log-x', 'log-y', 'linear', 'band', 'level',
    'view-least-squares', 'size-text', 'font-size-text', 'compact', 'fit-button']) {
    if (!visited.includes(id)) fault(`keyboard: Tab never reaches #${id} (${visited.join(' ')})`);
  }
  await page.keyboard.press('Enter');
  await page.waitForFunction(() =>
    document.getElementById('status').textContent.startsWith('Done'), {timeout: 60000});
  const rows = await page.$$eval('#ranges tbody tr', (all) => all.length);
  if (rows === 0) fault('keyboard: the fit typed in showed no table');
}

// Chosen powers with a lab file's columns: the page says curvfit reads pairs only, and asks
// the worker nothing.
async function check_columns_with_powers(page) {
  await page.$eval('#data-text', (box) => {
    box.value = '1 2\n2 4\n3 6.1\n';
  });
  await page.$eval('#data-columns', (box) => {
    box.value = 'time,signal';
  });
  await page.select('#power-low', '0');
  await page.click('#fit-button');
  const said = await page.$eval('#status', (status) => status.textContent);
  if (!said.startsWith('curvfit reads X Y pairs only')) {
    fault(`chosen powers with columns: the page says "${said}"`);
  }
  await page.$eval('#data-columns', (box) => {
    box.value = '';
  });
}

async function check_accessibility(page, label) {
  await page.evaluate(axe_source);
  const result = await page.evaluate(async () => {
    const outcome = await window.axe.run(document, {preload: false});
    return outcome.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.length})`);
  });
  for (const violation of result) fault(`${label}: axe-core: ${violation}`);
}

async function open_page(browser, url, origin) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  page.on('pageerror', (error) => fault(`${url}: page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') fault(`${url}: console error: ${message.text()}`);
  });
  // The worker's own console too: a request it tried that the policy refused is said there.
  page.on('workercreated', (worker) => {
    requests.push(worker.url());
    worker.on('console', (message) => {
      if (message.type() === 'error') fault(`${url}: worker console error: ${message.text()}`);
    });
  });
  await page.goto(url);
  await page.waitForFunction(() =>
    document.getElementById('status').textContent.startsWith('Ready'), {timeout: 30000});
  const leaves = () => requests.filter((each) =>
    !each.startsWith(origin) && !each.startsWith('blob:') && !each.startsWith('data:'));
  return {page, leaves};
}

async function main() {
  console.log('compared with the programs in ' + programs.folder);
  // Pasted numbers are named pasted.xy: the programs are given a copy of that name.
  const pasted_copy = (file, index) => {
    const copy = path.join(scratch, 'pasted', String(index), 'pasted.xy');
    fs.mkdirSync(path.dirname(copy), {recursive: true});
    fs.copyFileSync(file, copy);
    return copy;
  };
  const expected = cases().map((each, index) => expected_outputs(index,
      each.pasted ? pasted_copy(each.file, index) : each.file, each.powers, each.texts,
      each.columns));
  const server = await serve(path.resolve(page_dir));
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--no-first-run', '--no-default-browser-check'],
  });
  try {
    const address = `http://127.0.0.1:${server.address().port}/`;
    const folder_url = pathToFileURL(path.resolve(page_dir)).href + '/';
    for (const [url, origin] of [[folder_url + 'index.html', folder_url], [address, address]]) {
      const {page, leaves} = await open_page(browser, url, origin);
      await page.setViewport({width: 1280, height: 900});
      await check_accessibility(page, url + ' (empty)');
      for (const [index, each] of cases().entries()) {
        const name = each.pasted ? 'pasted.xy' : path.basename(each.file);
        const label = `${url} ${path.basename(each.file)} ${each.way} ${
          each.powers ? each.powers.join('..') : 'every range'}`;
        await give_data(page, each.file, each.way);
        const shown =
            await fit_on_page(page, each.powers, each.texts, each.columns, downloads_folder());
        for (const name of shown.missing) fault(`${label}: the download of ${name} never finished`);
        console.log(`${label}: ${shown.took} ms`);
        compare_case(label, name, shown, expected[index]);
        await page.$eval('#data-text', (box) => {
          box.value = '';
        });
      }
      await check_accessibility(page, url + ' (results)');
      await check_columns_with_powers(page);
      await check_keyboard(page);
      if (url === address) {
        await page.screenshot({path: path.join(scratch, 'desktop.png'), fullPage: true});
        // The phone's width alone: a change to a mobile viewport would load the page again.
        await page.setViewport({width: 390, height: 844});
        await page.screenshot({path: path.join(scratch, 'phone.png'), fullPage: true});
        await check_accessibility(page, url + ' (phone)');
      }
      for (const request of leaves()) fault(`${url}: a request left the page: ${request}`);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (faults.length > 0) {
    console.log(`${faults.length} faults`);
    process.exit(1);
  }
  // Only the screenshots stay, to be looked at.
  for (const folder of ['programs', 'downloads', 'pasted']) {
    fs.rmSync(path.join(scratch, folder), {recursive: true, force: true});
  }
  console.log('the page gives the programs\' bytes for every case; screenshots in ' + scratch);
}

main().catch((error) => {
  console.log('FAULT: ' + (error.stack || error));
  process.exit(1);
});
