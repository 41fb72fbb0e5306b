// Validates glTF files with the Khronos glTF validator; exits 1 on any error in any file.
// The validator's package folder is given by GLTF_VALIDATOR.
const fs = require('fs');
const path = require('path');
const validator = require(process.env.GLTF_VALIDATOR);

async function main(files) {
    let errors = 0;
    for (const file of files) {
        const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
            uri: path.basename(file),
            maxIssues: 50,
            externalResourceFunction: (uri) =>
                Promise.reject(new Error(`${uri}: an export refers to no other file`)),
        });
        const issues = report.issues;
        console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                    `${issues.numInfos} infos`);
        const severities = ['error', 'warning', 'info', 'hint'];
        for (const message of issues.messages)
            console.log(`  ${severities[message.severity]} ${message.code} ` +
                        `${message.pointer || ''}: ${message.message}`);
        errors += issues.numErrors;
    }
    return errors;
}

main(process.argv.slice(2)).then(
    (errors) => process.exit(errors ? 1 : 0),
    (error) => {
        console.error(error);
        process.exit(1);
    });
